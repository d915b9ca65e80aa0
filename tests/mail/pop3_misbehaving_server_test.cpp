// The client against scripted servers that break the protocol in one way each: every fault
// ends in the one failure with its cause, the connection closed, and the next check works.
#include "mail/pop3_client.h"
#include "mail/pop3_command.h"
#include "support/black_hole.h"
#include "support/fault_case.h"
#include "support/free_port.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <chrono>

namespace {

using namespace std::chrono_literals;

using scripted::ExpectedExchange;
using scripted::Password;
using scripted::ShortTimeouts;
using scripted::User;

// The numeric address needs no name lookup, so a failure can only come from the connection or the
// exchange on it. Plain text is the default; the cases about STLS pass StartTls.
TMailServer LocalServer(quint16 port, TMailSecurity security = TMailSecurity::None) {
    return {"127.0.0.1", port, security, {}};
}

// Cases whose server stalls last until the exchange limit runs out, which is 2 s here as the
// expected texts show. Tests that need other limits build their own client.
TPop3Client ShortClient() {
    TPop3Client client;
    client.SetTimeouts(ShortTimeouts);
    return client;
}

// The script up to the reply to the given command; the first step is the greeting.
TServerScript LoggedIn(std::vector<TServerStep> rest) {
    // Say sends a reply and Hear takes one command, so the steps are greeting, USER, its reply,
    // PASS, its reply, STAT. The last Hear has already taken STAT, so rest must begin with the
    // answer to it: LoggedIn({Say("+OK 2 300\r\n"), Hear(), ...}) answers STAT and then hears
    // QUIT.
    TServerScript script = {Say("+OK POP3 ready\r\n"), Hear(), Say("+OK\r\n"), Hear(),
                            Say("+OK logged in\r\n"),  Hear()};
    script.insert(script.end(), rest.begin(), rest.end());
    return script;
}

// Stops once the client's first command is heard, so rest begins with the reply to it. That
// command is USER on a plain connection and STLS when the case asks for StartTls; the same script
// serves both.
TServerScript Greeted(std::vector<TServerStep> rest) {
    TServerScript script = {Say("+OK POP3 ready\r\n"), Hear()};
    script.insert(script.end(), rest.begin(), rest.end());
    return script;
}

// A case carries the whole server script with the cause, step and piece of the description
// expected from it, so a new fault needs an entry in the list below and no new test body.
class TMisbehavingServer : public testing::TestWithParam<TFaultCase> {};

// One client object makes both checks. Anything left from the failed one, such as a half-read
// reply, a running timer or an open socket, would show up in the second.
TEST_P(TMisbehavingServer, FailsWithItsCauseAndTheNextCheckStartsAfresh) {
    const TFaultCase& fault = GetParam();
    TPop3Client client = ShortClient();
    TScriptedServer server(fault.script);

    const TMailCheckResult result =
        client.CheckMailbox(LocalServer(server.port(), fault.security), {User, Password});
    // The password is passed both bare and inside its PASS command, the two forms in which a
    // message could repeat it.
    ExpectFault(fault, result, server.Finish(), {Password, "PASS " + Password});
    // A fatal assertion inside a helper returns from the helper alone, so the test has to stop
    // itself here; otherwise the second check would add its own failures to the first one's.
    if (testing::Test::HasFatalFailure()) return;

    // The count 7 occurs in none of the faulty scripts, so a count kept from the failed exchange
    // could not pass for this one.
    TScriptedServer good(GoodExchange(7));
    const TMailCheckResult next = client.CheckMailbox(LocalServer(good.port()), {User, Password});
    ASSERT_TRUE(next.succeeded()) << DescribeFailure(next.failure()).toStdString();
    EXPECT_EQ(next.count(), 7);
}

// The step names the reply being awaited when the fault came, so the same cause appears with
// different steps. CountBeyond32Bits sends 2147483648, one more than a signed 32-bit count holds.
// DribblesAByteASecond spreads 23 octets over some 23 s: octets keep arriving, yet the check ends
// at 2 s, so the limit covers the whole exchange and is not renewed by each read. The two StartTls
// cases end at the STLS reply, before any TLS handshake.
INSTANTIATE_TEST_SUITE_P(
    Faults, TMisbehavingServer,
    testing::Values(
        TFaultCase{"NoGreeting",
                   {Close()},
                   TMailFailureCause::ClosedByServer,
                   TSessionStep::Greeting,
                   "connection closed by the server"},
        TFaultCase{"GreetingRefused",
                   {Say("-ERR too busy\r\n")},
                   TMailFailureCause::Refused,
                   TSessionStep::Greeting,
                   "too busy"},
        TFaultCase{"UserRefused", Greeted({Say("-ERR no such mailbox\r\n")}),
                   TMailFailureCause::Refused, TPop3Step::User,
                   "USER refused by the server: no such mailbox"},
        TFaultCase{"PassRefused",
                   Greeted({Say("+OK\r\n"), Hear(), Say("-ERR [AUTH] Authentication failed.\r\n")}),
                   TMailFailureCause::Refused, TPop3Step::Pass,
                   "PASS refused by the server: [AUTH] Authentication failed."},
        TFaultCase{"PassRefusalEchoesThePassword",
                   Greeted({Say("+OK\r\n"), Hear(), Say("-ERR s3cret-Pw is wrong\r\n")}),
                   TMailFailureCause::Refused, TPop3Step::Pass, "(password) is wrong"},
        // Neither may move the terminal's cursor nor turn the text that follows around.
        TFaultCase{"RefusalWithTerminalAndBidiControls",
                   {Say("-ERR \x1b[2Jbusy\xe2\x80\xae won tsuj\xe2\x81\xa6!\r\n")},
                   TMailFailureCause::Refused,
                   TSessionStep::Greeting,
                   "?[2Jbusy? won tsuj?!"},
        TFaultCase{"StatRefused", LoggedIn({Say("-ERR maildrop locked\r\n")}),
                   TMailFailureCause::Refused, TPop3Step::Stat, "maildrop locked"},
        TFaultCase{"QuitRefused", LoggedIn({Say("+OK 2 300\r\n"), Hear(), Say("-ERR not now\r\n")}),
                   TMailFailureCause::Refused, TPop3Step::Quit, "not now"},
        TFaultCase{"GarbageCount", LoggedIn({Say("+OK many 300\r\n")}),
                   TMailFailureCause::MalformedReply, TPop3Step::Stat, "\"many 300\""},
        TFaultCase{"CountBeyond32Bits", LoggedIn({Say("+OK 2147483648 300\r\n")}),
                   TMailFailureCause::MalformedReply, TPop3Step::Stat, "2147483648"},
        TFaultCase{"NegativeCount", LoggedIn({Say("+OK -1 0\r\n")}),
                   TMailFailureCause::MalformedReply, TPop3Step::Stat, "-1"},
        TFaultCase{"DroppedMidReply", LoggedIn({Say("+OK 3"), Close()}),
                   TMailFailureCause::ClosedByServer, TPop3Step::Stat, "STAT reply"},
        TFaultCase{"NeverAnswers",
                   {},
                   TMailFailureCause::ExchangeTimedOut,
                   TSessionStep::Greeting,
                   "took over 2 s"},
        TFaultCase{"DribblesAByteASecond",
                   {Dribble("+OK POP3 server ready\r\n", 1000)},
                   TMailFailureCause::ExchangeTimedOut,
                   TSessionStep::Greeting,
                   "greeting"},
        TFaultCase{"EndlessLine",
                   {Flood()},
                   TMailFailureCause::MalformedReply,
                   TSessionStep::Greeting,
                   "longer than 512 octets"},
        TFaultCase{"BareLineFeed",
                   {Say("+OK POP3 ready\n")},
                   TMailFailureCause::MalformedReply,
                   TSessionStep::Greeting,
                   "not ended by CRLF"},
        TFaultCase{"NoStatusIndicator",
                   {Say("* OK IMAP4rev1 ready\r\n")},
                   TMailFailureCause::MalformedReply,
                   TSessionStep::Greeting,
                   "no +OK or -ERR"},
        TFaultCase{"TwoLinesForOneCommand", Greeted({Say("+OK\r\n+OK\r\n")}),
                   TMailFailureCause::MalformedReply, TPop3Step::User, "more than one line"},
        TFaultCase{"StlsRefused", Greeted({Say("-ERR TLS support isn't enabled.\r\n")}),
                   TMailFailureCause::StlsNotOffered, TPop3Step::StartTls,
                   "does not offer STLS: TLS support isn't enabled.", TMailSecurity::StartTls},
        // Plain text sent along with the STLS reply would be taken as coming through TLS.
        TFaultCase{"TextInjectedAfterStls", Greeted({Say("+OK begin TLS\r\n+OK 99 0\r\n")}),
                   TMailFailureCause::MalformedReply, TPop3Step::StartTls, "more than one line",
                   TMailSecurity::StartTls}),
    [](const testing::TestParamInfo<TFaultCase>& info) { return info.param.name; });

// The received octets are compared as a whole, so an extra command, a missing one or a changed
// order fails the test even when the count is right.
TEST(Pop3Client, SpeaksExactlyUserPassStatQuit) {
    TScriptedServer server(GoodExchange(12));
    const TMailCheckResult result =
        ShortClient().CheckMailbox(LocalServer(server.port()), {User, Password});
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    EXPECT_EQ(result.count(), 12);
    const TScriptedServer::TSeen seen = server.Finish();
    EXPECT_EQ(seen.received, ExpectedExchange);
    EXPECT_FALSE(seen.spokeOutOfTurn);
    // The server must also see the connection end: a client that reports its count but keeps the
    // socket open fails here.
    EXPECT_TRUE(seen.closed);
}

// A reply has to be gathered up to its CRLF however it arrives. The count is 2147483647, the
// largest a signed 32-bit integer holds and the accepted neighbour of the CountBeyond32Bits case.
TEST(Pop3Client, JoinsRepliesSplitOverManyPackets) {
    // At 5 ms an octet the 50 octets of the greeting take about 250 ms and the 18 of the STAT
    // reply about 90 ms, well inside the 2 s limit.
    TScriptedServer server({Dribble("+OK POP3 ready <1896.697170952@dbc.mtview.ca.us>\r\n", 5),
                            Hear(), Say("+OK\r\n"), Hear(), Say("+OK\r\n"), Hear(),
                            Dribble("+OK 2147483647 1\r\n", 5), Hear(), Say("+OK\r\n")});
    const TMailCheckResult result =
        ShortClient().CheckMailbox(LocalServer(server.port()), {User, Password});
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    EXPECT_EQ(result.count(), 2147483647);
}

// A server that refuses STLS must never see the login: there is no fall-back to plain text.
TEST(Pop3Client, SendsNoLoginWhenStlsIsRefused) {
    // The server hears one command and refuses it, which for a StartTls client is STLS.
    TScriptedServer server(Greeted({Say("-ERR no TLS here\r\n")}));
    const TMailCheckResult result = ShortClient().CheckMailbox(
        LocalServer(server.port(), TMailSecurity::StartTls), {User, Password});
    ASSERT_FALSE(result.succeeded());
    const QByteArray received = server.Finish().received;
    // Equality is stricter than looking for the password: it also rules out USER, which would
    // already give away the account name in plain text.
    EXPECT_EQ(received, "STLS\r\n");
}

TEST(Pop3Client, ConnectionRefused) {
    // No server is started on this port, so the system refuses the connection at once and no
    // time-out is involved.
    const quint16 closedPort = FreeLoopbackPorts(1).value(0);
    const TMailCheckResult result =
        ShortClient().CheckMailbox(LocalServer(closedPort), {User, Password});
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::ConnectionRefused);
    EXPECT_EQ(result.failure().step, TSessionStep::Connect);
}

// support/with_own_names gives this name ::1 and 127.0.0.1, in that order.
const QString TwoAddressHost = "pop3.ftlcd.test";
// Each address's share of the connect limit is 1 s.
constexpr TMailTimeouts TwoAddressTimeouts{2s, 4s};

// The 2 s connect limit is shared by the two addresses, 2 s / 2 = 1 s each. The 4 s limit leaves
// time for the exchange after a first address has used up its second.
TPop3Client TwoAddressClient() {
    TPop3Client client;
    client.SetTimeouts(TwoAddressTimeouts);
    return client;
}

// An address that never answers (a dropped IPv6 route) takes only its share of the limit.
TEST(Pop3ClientWithOwnNames, TriesTheNextAddressWhenOneNeverAnswers) {
    TScriptedServer server(GoodExchange(5));
    // The client dials one port number on both addresses, so the silent listener on ::1 has to
    // take the port the scripted server was given. That is why the server is created first.
    const TBlackHole silent(QHostAddress::LocalHostIPv6, server.port());
    // If the silent listener could not be set up, ::1 would refuse instead, and the test would
    // pass without a silent address ever being tried.
    ASSERT_TRUE(silent.error().isEmpty()) << silent.error().toStdString();
    const TMailCheckResult result = TwoAddressClient().CheckMailbox(
        {TwoAddressHost, server.port(), TMailSecurity::None, {}}, {User, Password});
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    EXPECT_EQ(result.count(), 5);
}

struct TAddressesCase {
    const char* name;
    // Otherwise the address refuses the connection.
    bool ipv6Silent;
    // Set apart from the IPv6 flag so that silence and refusal can be mixed.
    bool ipv4Silent;
    TMailFailureCause cause;
    // Parts of the described failure: each address tried, with what it gave.
    QStringList described;

    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in
    // place of a dump of its bytes.
    friend void PrintTo(const TAddressesCase& c, std::ostream* stream) { *stream << c.name; }
};

// The suites that dial TwoAddressHost have WithOwnNames in their names, as they depend on that
// name resolving to the two addresses.
class TAllAddressesFailWithOwnNames : public testing::TestWithParam<TAddressesCase> {};

TEST_P(TAllAddressesFailWithOwnNames, NamesEveryAddressTried) {
    const TAddressesCase& addresses = GetParam();
    const quint16 port = FreeLoopbackPorts(1).value(0);
    // The holes must outlive the loop: one destroyed at the end of its turn would free the port,
    // and its address would refuse instead of staying silent.
    std::vector<std::unique_ptr<TBlackHole>> holes;
    for (const auto& [silent, address] :
         {std::pair{addresses.ipv6Silent, QHostAddress::LocalHostIPv6},
          std::pair{addresses.ipv4Silent, QHostAddress::LocalHost}}) {
        // With nothing listening on the port, the address refuses by itself.
        if (!silent) continue;
        holes.push_back(std::make_unique<TBlackHole>(address, port));
        ASSERT_TRUE(holes.back()->error().isEmpty()) << holes.back()->error().toStdString();
    }
    const TMailCheckResult result = TwoAddressClient().CheckMailbox(
        {TwoAddressHost, port, TMailSecurity::None, {}}, {User, Password});
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, addresses.cause);
    EXPECT_EQ(result.failure().step, TSessionStep::Connect);
    const QString described = DescribeFailure(result.failure());
    // The description is matched in parts because the time each silent address was given stands
    // between them and is not fixed by the test.
    for (const QString& part : addresses.described) {
        EXPECT_TRUE(described.contains(part)) << described.toStdString();
    }
}

// BothRefuse can match its text in one piece, since it holds no measured time. In the other two
// the gap falls right after "no answer within ". The 2 s in BothSilent is the limit for both
// addresses together, not the share of one.
INSTANTIATE_TEST_SUITE_P(
    Addresses, TAllAddressesFailWithOwnNames,
    testing::Values(TAddressesCase{"BothRefuse",
                                   false,
                                   false,
                                   TMailFailureCause::ConnectionRefused,
                                   {"connection refused (::1: refused, 127.0.0.1: refused)"}},
                    TAddressesCase{
                        "FirstSilentSecondRefuses",
                        true,
                        false,
                        TMailFailureCause::ConnectionRefused,
                        {"connection refused (::1: no answer within ", ", 127.0.0.1: refused)"}},
                    TAddressesCase{"BothSilent",
                                   true,
                                   true,
                                   TMailFailureCause::ConnectTimedOut,
                                   {"time-out: no connection within 2 s (::1: no answer within ",
                                    ", 127.0.0.1: no answer within "}}),
    [](const testing::TestParamInfo<TAddressesCase>& info) { return info.param.name; });

// .invalid never resolves (RFC 6761).
TEST(Pop3Client, HostNotFound) {
    // Keeps the client's default time-outs, unlike the other tests here, as the answer depends on
    // the machine's resolver and not on a local server.
    TPop3Client client;
    const TMailCheckResult result = client.CheckMailbox(
        {"mail.ftlcd-test.invalid", 110, TMailSecurity::None, {}}, {User, Password});
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::HostNotFound);
}

// Without these checks a line break in the login would send commands of its own, and a
// password too long for one command line would be cut or refused by the server.
TEST(Pop3Client, RefusesALoginThatWouldBreakTheCommandLine) {
    // The four logins are a CRLF in the user name, a lone line feed in the password, an empty user
    // name, and a password one character over MaxPasswordLength.
    for (const TMailLogin& login :
         {TMailLogin{"alice\r\nDELE 1", Password}, TMailLogin{User, "pw\nDELE 1"},
          TMailLogin{"", Password}, TMailLogin{User, QString(MaxPasswordLength + 1, 'x')}}) {
        // No server is started for port 1. UnusableLogin in place of a connection failure shows
        // that the login is judged before the outcome of connecting matters.
        const TMailCheckResult result = ShortClient().CheckMailbox(LocalServer(1), login);
        ASSERT_FALSE(result.succeeded());
        EXPECT_EQ(result.failure().cause, TMailFailureCause::UnusableLogin);
        // The rejected text must not be repeated in the message. This bears on the first two
        // logins, which contain DELE.
        EXPECT_FALSE(DescribeFailure(result.failure()).contains("DELE"));
    }
}

}  // namespace
