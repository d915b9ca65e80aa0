// The account's checks where the settings ask for what this build cannot do, and how a check
// is told; the refused-password memory is met through the window (tests/gui/mail_watch_test).
#include "mail/mail_account.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TMailSettings Settings(TMailProtocol protocol, TMailAuth auth) {
    TMailSettings settings;
    settings.server.host = "127.0.0.1";
    settings.server.protocol = protocol;
    settings.user = "alice";
    settings.auth = auth;
    return settings;
}

TEST(TMailAccount, WhatThisBuildCannotDoFailsWithoutConnecting) {
    struct TCase {
        TMailProtocol protocol;
        TMailAuth auth;
        QString cause;
    };
    QTemporaryDir folder;
    TMailAccount account(folder.filePath("ftlcd.conf"));
    for (const TCase& c :
         {TCase{TMailProtocol::Imap, TMailAuth::Password, "IMAP is not available in this build"},
          TCase{TMailProtocol::Pop3, TMailAuth::OAuth2,
                "OAuth2 for POP3 is not available in this build"}}) {
        const TAccountCheck check = account.Check(Settings(c.protocol, c.auth), QString("x"));
        ASSERT_FALSE(check.result.succeeded());
        EXPECT_EQ(DescribeFailure(check.result.failure()), c.cause);
        EXPECT_EQ(DescribeCheck(check), "failed: " + c.cause);  // no server had a part in it
    }
}

TEST(TMailAccount, CheckIsToldWithItsCountOrItsServer) {
    struct TCase {
        TMailProtocol protocol;
        TMailCheckResult result;
        QString told;
    };
    const TMailFailure refused{TMailFailureCause::ConnectionRefused, TMailStep::Connect, {}};
    const TMailFailure noPassword{TMailFailureCause::PasswordUnavailable, TMailStep::Password,
                                  "password_command failed with exit status 1"};
    for (const TCase& c : {
             TCase{TMailProtocol::Pop3, TMailCheckResult::Count(3), "3 messages"},
             TCase{TMailProtocol::Pop3, TMailCheckResult::Count(1), "1 message"},
             TCase{TMailProtocol::Pop3, TMailCheckResult::Count(0), "0 messages"},
             TCase{TMailProtocol::Imap, TMailCheckResult::Count(3), "3 unseen messages"},
             TCase{TMailProtocol::Imap, TMailCheckResult::Count(1), "1 unseen message"},
             TCase{TMailProtocol::Pop3, TMailCheckResult::Failed(refused),
                   "failed: connection refused (127.0.0.1:110)"},
             TCase{TMailProtocol::Pop3, TMailCheckResult::Failed(noPassword),
                   "failed: password_command failed with exit status 1"},
         }) {
        EXPECT_EQ(DescribeCheck({c.result, Settings(c.protocol, TMailAuth::Password).server}),
                  c.told);
    }
}

}  // namespace
