// The IMAP login's secret read while the client connects: the login waits for both the
// server's capabilities and the secret, whichever comes last; a command that fails fails the
// check with its cause before anything of the login is sent.
#include "mail/imap_client.h"
#include "support/command_source.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using scripted::Password;
using scripted::User;

// Runs the IMAP client against a scripted server on the loopback address, with a shell command
// supplying the password. Check builds a new client for each call and hands back the result; the
// tests then call Finish on the server and compare what it received. The capabilities stand in the
// greeting itself, so the first command expected is already the login, tagged a1.
const QByteArray Greeting = "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR] ready\r\n";

TMailCheckResult Check(quint16 port, const QString& command) {
    TImapClient client;
    client.SetTimeouts(scripted::ShortTimeouts);
    return client.CheckMailbox({"127.0.0.1", port, TMailSecurity::None, {}, TMailProtocol::Imap},
                               "INBOX", User, TMailAuth::Password, CommandSource(User, command));
}

struct TOrderCase {
    const char* name;
    QString command;
    TServerStep greeting;

    friend void PrintTo(const TOrderCase& c, std::ostream* stream) { *stream << c.name; }
};

class TImapSecretOrder : public testing::TestWithParam<TOrderCase> {};

TEST_P(TImapSecretOrder, LoginGoesOnlyWithTheSecretAfterTheCapabilities) {
    const TOrderCase& order = GetParam();
    TScriptedServer server({order.greeting, Hear(), Say("a1 OK\r\n"), Hear(),
                            Say("* STATUS INBOX (UNSEEN 5)\r\na2 OK\r\n"), Hear(),
                            Say("a3 OK\r\n")});
    const TMailCheckResult result = Check(server.port(), order.command);
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    EXPECT_EQ(result.count(), 5);
    // SASL-IR lets the credentials go on the AUTHENTICATE line itself. The explicit length is
    // needed because the text starts with a NUL: 1 + 5 for the user + 1 + 9 for the secret make
    // 16.
    EXPECT_EQ(seen.received, "a1 AUTHENTICATE PLAIN " +
                                 QByteArray("\0alice\0s3cret-Pw", 16).toBase64() +
                                 "\r\na2 STATUS \"INBOX\" (UNSEEN)\r\na3 LOGOUT\r\n");
    EXPECT_FALSE(seen.spokeOutOfTurn);
}

// The sleep makes the secret the last to arrive in the first case; in the second the command
// prints at once while the greeting goes through Dribble.
INSTANTIATE_TEST_SUITE_P(Orders, TImapSecretOrder,
                         testing::Values(TOrderCase{"SecretAfterTheGreeting",
                                                    "sleep 0.3; echo " + Password, Say(Greeting)},
                                         TOrderCase{"SecretBeforeTheGreeting", "echo " + Password,
                                                    Dribble(Greeting, 10)}),
                         [](const testing::TestParamInfo<TOrderCase>& info) {
                             return info.param.name;
                         });

TEST(ImapSecretSource, FailingCommandFailsTheCheckBeforeTheLogin) {
    TScriptedServer server({Say(Greeting)});
    // The password is printed 0.3 seconds before the command fails, so a client that logged in on
    // the output alone, without waiting for the exit status, would leave octets in received.
    const TMailCheckResult result =
        Check(server.port(), "echo " + Password + "; sleep 0.3; echo locked >&2; exit 4");
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::PasswordUnavailable);
    EXPECT_EQ(result.failure().step, TSessionStep::Password);
    EXPECT_EQ(DescribeFailure(result.failure()),
              "password_command failed with exit status 4: locked");
    EXPECT_TRUE(seen.received.isEmpty()) << seen.received.toStdString();
    EXPECT_TRUE(seen.closed);
}

}  // namespace
