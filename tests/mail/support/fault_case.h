// One way a scripted server gets a check wrong, and what the check must end with: its cause and
// step, a described failure that holds the expected text and no secret, the connection closed.
#pragma once

#include "mail/mail_check_result.h"
#include "mail/mail_server.h"
#include "support/qt_printers.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <ostream>

struct TFaultCase {
    const char* name;
    TServerScript script;
    TMailFailureCause cause;
    TMailStep step;
    // The described failure, or part of it, e.g. the server's own text.
    QString described;
    TMailSecurity security = TMailSecurity::None;
    TMailAuth auth = TMailAuth::Password;
    QString secret = scripted::Password;

    friend void PrintTo(const TFaultCase& c, std::ostream* stream) { *stream << c.name; }
};

// hidden: what the description must never show, e.g. the secret and the commands that carried
// it.
inline void ExpectFault(const TFaultCase& fault, const TMailCheckResult& result,
                        const TScriptedServer::TSeen& seen, const QStringList& hidden) {
    ASSERT_FALSE(result.succeeded());
    const TMailFailure& failure = result.failure();
    EXPECT_EQ(failure.cause, fault.cause);
    EXPECT_EQ(failure.step, fault.step);
    const QString described = DescribeFailure(failure);
    EXPECT_TRUE(described.contains(fault.described)) << described.toStdString();
    for (const QString& secret : hidden) {
        EXPECT_FALSE(described.contains(secret)) << described.toStdString();
    }
    EXPECT_TRUE(seen.closed) << "the client left the connection open";
}
