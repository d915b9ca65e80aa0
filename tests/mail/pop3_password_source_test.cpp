// The password read while the client connects: PASS waits for both the server's USER reply and
// the password, whichever comes last; a password that fails or never comes fails the check with
// its cause, the connection closed and the command ended, and the next check starts afresh.
#include "mail/pop3_client.h"
#include "support/command_source.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <memory>

namespace {

using namespace std::chrono_literals;

using scripted::ExpectedExchange;
using scripted::Password;
using scripted::ShortTimeouts;
using scripted::User;

TMailCheckResult Check(quint16 port, std::unique_ptr<TPasswordSource> password) {
    TPop3Client client;
    client.SetTimeouts(ShortTimeouts);
    return client.CheckMailbox({"127.0.0.1", port, TMailSecurity::None, {}}, User,
                               std::move(password));
}

std::string Described(const TMailCheckResult& result) {
    return result.succeeded() ? "count " + std::to_string(result.count())
                              : DescribeFailure(result.failure()).toStdString();
}

struct TOrderCase {
    const char* name;
    QString command;
    // The server's reply to USER.
    TServerStep userReply;

    friend void PrintTo(const TOrderCase& c, std::ostream* stream) { *stream << c.name; }
};

class TPasswordOrder : public testing::TestWithParam<TOrderCase> {};

TEST_P(TPasswordOrder, PassGoesWithThePasswordOnlyAfterTheUserReply) {
    const TOrderCase& order = GetParam();
    TServerScript script = GoodExchange(5);
    script[2] = order.userReply;
    TScriptedServer server(script);
    const TMailCheckResult result = Check(server.port(), CommandSource(User, order.command));
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_TRUE(result.succeeded()) << Described(result);
    EXPECT_EQ(result.count(), 5);
    EXPECT_EQ(seen.received, ExpectedExchange);
    EXPECT_FALSE(seen.spokeOutOfTurn);
    EXPECT_TRUE(seen.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TPasswordOrder,
    testing::Values(
        // The USER reply comes first; PASS waits for the command.
        TOrderCase{"PasswordAfterTheUserReply", "sleep 0.3; echo " + Password, Say("+OK\r\n")},
        // The password comes first; PASS waits for the whole reply line.
        TOrderCase{"PasswordBeforeTheUserReply", "echo " + Password,
                   Dribble("+OK user known\r\n", 40)}),
    [](const testing::TestParamInfo<TOrderCase>& info) { return info.param.name; });

struct TFailingCase {
    const char* name;
    QString command;
    TServerScript script;
    TMailStep step;

    friend void PrintTo(const TFailingCase& c, std::ostream* stream) { *stream << c.name; }
};

class TFailingPassword : public testing::TestWithParam<TFailingCase> {};

TEST_P(TFailingPassword, FailsWithTheCommandsCauseAndClosesTheConnection) {
    const TFailingCase& failing = GetParam();
    TScriptedServer server(failing.script);
    const TMailCheckResult result = Check(server.port(), CommandSource(User, failing.command));
    const TScriptedServer::TSeen seen = server.Finish();

    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::PasswordUnavailable);
    EXPECT_EQ(result.failure().step, failing.step);
    EXPECT_EQ(DescribeFailure(result.failure()),
              "password_command failed with exit status 4: locked");
    EXPECT_FALSE(seen.received.contains("PASS"));
    EXPECT_FALSE(seen.received.contains(Password.toUtf8()));
    EXPECT_TRUE(seen.closed) << "the client left the connection open";

    TScriptedServer good(GoodExchange(7));
    const TMailCheckResult next = Check(good.port(), std::make_unique<TReadyPassword>(Password));
    ASSERT_TRUE(next.succeeded()) << Described(next);
    EXPECT_EQ(next.count(), 7);
}

// What the command prints before it fails is no password and must not be sent.
INSTANTIATE_TEST_SUITE_P(
    Failures, TFailingPassword,
    testing::Values(TFailingCase{"AfterTheUserReply",
                                 "echo " + Password + "; sleep 0.3; echo locked >&2; exit 4",
                                 {Say("+OK POP3 ready\r\n"), Hear(), Say("+OK\r\n"), Hear()},
                                 TSessionStep::Password},
                    TFailingCase{"DuringTheGreeting",
                                 "echo " + Password + "; echo locked >&2; exit 4",
                                 {Dribble("+OK POP3 server ready\r\n", 50), Hear()},
                                 TSessionStep::Greeting}),
    [](const testing::TestParamInfo<TFailingCase>& info) { return info.param.name; });

// The command's own limit is 10 s; the whole exchange's, here 2 s, ends the wait first, and the
// command with it.
TEST(PasswordSource, CommandOutlivingTheExchangeIsEndedWithTheCheck) {
    QTemporaryDir folder;
    const QString pidFile = folder.filePath("pid");
    TScriptedServer server({Say("+OK POP3 ready\r\n"), Hear(), Say("+OK\r\n"), Hear()});
    const TMailCheckResult result =
        Check(server.port(), CommandSource(User, "echo $$ > '" + pidFile + "'; exec sleep 30"));
    const TScriptedServer::TSeen seen = server.Finish();

    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::ExchangeTimedOut);
    EXPECT_EQ(result.failure().step, TSessionStep::Password);
    EXPECT_EQ(DescribeFailure(result.failure()),
              "time-out: the exchange took over 2 s, waiting for the password");
    EXPECT_EQ(seen.received, "USER alice\r\n");
    EXPECT_TRUE(seen.closed);

    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const pid_t command = pid.readAll().trimmed().toInt();
    ASSERT_GT(command, 0);
    EXPECT_NE(::kill(command, 0), 0) << "the command still runs";
}

// The source is given up when the server fails first: the check does not wait for it.
TEST(PasswordSource, ServerFailureEndsTheCheckWithoutWaitingForThePassword) {
    TScriptedServer server({Say("-ERR too busy\r\n")});
    const TMailCheckResult result = Check(server.port(), CommandSource(User, "exec sleep 30"));
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::Refused);
    EXPECT_EQ(result.failure().step, TSessionStep::Greeting);
    EXPECT_TRUE(server.Finish().closed);
}

}  // namespace
