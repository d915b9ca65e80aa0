// OAuth2 access tokens against a real Dovecot that checks them itself: a good token counts the
// messages, a forged or expired one is refused with the server's reason and never shown, and a
// password still logs in with USER and PASS beside the tokens.
#include "mail/pop3_client.h"
#include "mail/pop3_command.h"
#include "mail/stored_password.h"
#include "support/dovecot_server.h"
#include "support/recording_relay.h"
#include "support/test_jwt.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

const QByteArray IssuerKey = "the issuer's shared HS256 key, 32+ octets";
const QByteArray ForgerKey = "a key the server has never seen, 32+ octets";
const char ServerHost[] = "localhost";

std::chrono::seconds Now() {
    return std::chrono::seconds(QDateTime::currentSecsSinceEpoch());
}

std::string Described(const TMailCheckResult& result) {
    return result.succeeded() ? "count " + std::to_string(result.count())
                              : DescribeFailure(result.failure()).toStdString();
}

class TPop3DovecotToken : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDovecot.error().isEmpty()) << FDovecot.error().toStdString();
        ASSERT_TRUE(FDovecot.FillMaildrop(3));
    }

    // As --check-mail runs it: the token helper is the password command, here one that prints
    // the token from a file.
    TMailCheckResult Check(quint16 port, const QByteArray& token, TMailAuth auth) {
        QFile file(FFolder.filePath("token"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(token + '\n') > 0);
        file.close();
        TMailSettings settings;
        settings.server = {ServerHost, port, TMailSecurity::None, {}};
        settings.user = TDovecotServer::User;
        settings.auth = auth;
        settings.passwordCommand = "cat '" + file.fileName() + "'";
        return TPop3Client().CheckMailbox(settings.server, settings.user,
                                          std::make_unique<TStoredPassword>(settings), auth);
    }

    TDovecotServer FDovecot{std::nullopt, TDovecotOAuth2{IssuerKey}};
    QTemporaryDir FFolder;
};

TEST_F(TPop3DovecotToken, ValidTokenCountsTheMessages) {
    const QByteArray token =
        SignedJwt(TokenClaims(TDovecotServer::User, Now() - 60s, Now() + 1h), IssuerKey);
    // Too long for PASS and for AUTH's line: the command's token limit and AUTH's own response
    // line are on the path.
    ASSERT_GT(token.size(), MaxCommandLineLength);
    const TMailCheckResult result = Check(FDovecot.pop3Port(), token, TMailAuth::OAuth2);
    ASSERT_TRUE(result.succeeded()) << Described(result);
    EXPECT_EQ(result.count(), 3);
}

struct TRefusedCase {
    const char* name;
    QByteArray token;

    friend void PrintTo(const TRefusedCase& c, std::ostream* stream) { *stream << c.name; }
};

class TPop3DovecotRefusedToken : public TPop3DovecotToken,
                                 public testing::WithParamInterface<TRefusedCase> {};

TEST_P(TPop3DovecotRefusedToken, IsRefusedWithTheServersReason) {
    const QByteArray& token = GetParam().token;
    const TMailCheckResult result = Check(FDovecot.pop3Port(), token, TMailAuth::OAuth2);
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::Refused) << Described(result);
    EXPECT_EQ(result.failure().step, TPop3Step::Auth);
    EXPECT_TRUE(LoginRefused(result.failure()));
    const QString described = DescribeFailure(result.failure());
    // Dovecot 2.4 also names the scope the token was checked for.
    EXPECT_TRUE(
        QRegularExpression(
            R"(^mend password_command \(what it prints\); AUTH refused by the server: invalid_token( \(scope \w+\))?: \[AUTH\] Authentication failed\.$)")
            .match(described)
            .hasMatch())
        << described.toStdString();
    EXPECT_FALSE(described.contains(QString::fromLatin1(token)));
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, TPop3DovecotRefusedToken,
    testing::Values(
        TRefusedCase{
            "SignedWithAnotherKey",
            SignedJwt(TokenClaims(TDovecotServer::User, Now() - 60s, Now() + 1h), ForgerKey)},
        TRefusedCase{"Expired", SignedJwt(TokenClaims(TDovecotServer::User, Now() - 2h, Now() - 1h),
                                          IssuerKey)}),
    [](const testing::TestParamInfo<TRefusedCase>& info) { return info.param.name; });

// The same server, a password: what the exchange says on the wire is USER and PASS, no CAPA.
TEST_F(TPop3DovecotToken, PasswordStillLogsInWithUserAndPass) {
    TRecordingRelay relay(FDovecot.pop3Port());
    const TMailCheckResult result =
        Check(relay.port(), TDovecotServer::Password, TMailAuth::Password);
    ASSERT_TRUE(result.succeeded()) << Described(result);
    EXPECT_EQ(result.count(), 3);
    const QByteArray capture = relay.Finish();
    EXPECT_TRUE(capture.contains("USER alice\r\n")) << capture.toStdString();
    EXPECT_TRUE(capture.contains(QByteArray("PASS ") + TDovecotServer::Password + "\r\n"));
    EXPECT_FALSE(capture.contains("CAPA")) << capture.toStdString();
}

}  // namespace
