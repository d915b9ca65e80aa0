// The login's answers from hostile or busy servers, alike for POP3 and IMAP against scripted
// servers: what a refusal's response code says of the password (wrong, the server busy for
// now, or the account's own trouble), the secret masked in whatever the server sends back, a
// SASL exchange the server will not end, and the news connection after a refusal for now or for
// the account.
#include "mail/imap_client.h"
#include "mail/pop3_client.h"
#include "support/news_record.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

using scripted::ImapCapabilities;
using scripted::Password;
using scripted::ShortTimeouts;
using scripted::Then;
using scripted::UpToTheLogin;
using scripted::User;

const QString Token = "ya29.Token-Of-Alice";
// The OAUTHBEARER message for alice with the token, before its base64 (RFC 7628).
const QByteArray BearerMessage =
    "n,a=alice,\x01"
    "auth=Bearer " +
    Token.toLatin1() + "\x01\x01";

std::string Name(TMailProtocol protocol) {
    return protocol == TMailProtocol::Pop3 ? "Pop3" : "Imap";
}

QString Secret(TMailAuth auth) {
    return auth == TMailAuth::OAuth2 ? Token : Password;
}

// The login command's refusal with the server's text.
QByteArray Refusal(TMailProtocol protocol, const QByteArray& text) {
    return (protocol == TMailProtocol::Pop3 ? "-ERR " : "a1 NO ") + text + "\r\n";
}

TMailCheckResult Check(TMailProtocol protocol, TMailAuth auth, quint16 port,
                       const QString& secret) {
    const TMailServer server{"127.0.0.1", port, TMailSecurity::None, {}, protocol};
    auto source = std::make_unique<TReadyPassword>(secret);
    if (protocol == TMailProtocol::Pop3) {
        TPop3Client client;
        client.SetTimeouts(ShortTimeouts);
        return client.CheckMailbox(server, User, std::move(source), auth);
    }
    TImapClient client;
    client.SetTimeouts(ShortTimeouts);
    return client.CheckMailbox(server, "INBOX", User, auth, std::move(source));
}

struct TRefusalCase {
    const char* name;
    TMailProtocol protocol;
    TMailAuth auth;
    QByteArray text;
    TMailFailureCause cause;
    TMailStep step;
    QString described;
    // For IMAP: the capabilities, without AUTH=PLAIN for LOGIN.
    QByteArray imapCapabilities = ImapCapabilities;

    friend void PrintTo(const TRefusalCase& c, std::ostream* stream) { *stream << c.name; }
};

class TLoginRefusal : public testing::TestWithParam<TRefusalCase> {};

// Only a code that blames the password (or none) refuses it for good; the rest fail this check.
TEST_P(TLoginRefusal, RefusesThePasswordOnlyWhenTheCodeBlamesIt) {
    const TRefusalCase& c = GetParam();
    TScriptedServer server(Then(UpToTheLogin(c.protocol, c.auth, c.imapCapabilities),
                                {Say(Refusal(c.protocol, c.text))}));
    const TMailCheckResult result = Check(c.protocol, c.auth, server.port(), Secret(c.auth));
    EXPECT_TRUE(server.Finish().closed);
    ASSERT_FALSE(result.succeeded());
    const TMailFailure& failure = result.failure();
    EXPECT_EQ(failure.cause, c.cause) << DescribeFailure(failure).toStdString();
    EXPECT_EQ(failure.step, c.step);
    EXPECT_EQ(LoginRefused(failure), c.cause == TMailFailureCause::Refused);
    EXPECT_EQ(DescribeFailure(failure), c.described);
}

const QByteArray NoPlain = "IMAP4rev1";

INSTANTIATE_TEST_SUITE_P(
    Codes, TLoginRefusal,
    testing::Values(
        TRefusalCase{"Pop3WithoutCode", TMailProtocol::Pop3, TMailAuth::Password,
                     "Authentication failed.", TMailFailureCause::Refused, TPop3Step::Pass,
                     "PASS refused by the server: Authentication failed."},
        TRefusalCase{"Pop3Auth", TMailProtocol::Pop3, TMailAuth::Password,
                     "[AUTH] Authentication failed.", TMailFailureCause::Refused, TPop3Step::Pass,
                     "PASS refused by the server: [AUTH] Authentication failed."},
        // The user's mail client holds the maildrop.
        TRefusalCase{"Pop3InUse", TMailProtocol::Pop3, TMailAuth::Password,
                     "[IN-USE] Mailbox locked by another session", TMailFailureCause::ServerBusy,
                     TPop3Step::Pass,
                     "the server is busy, try again later: [IN-USE] Mailbox locked by another "
                     "session"},
        // A server that allows a login only every so many minutes.
        TRefusalCase{"Pop3LoginDelay", TMailProtocol::Pop3, TMailAuth::Password,
                     "[LOGIN-DELAY] Wait before logging in again", TMailFailureCause::ServerBusy,
                     TPop3Step::Pass,
                     "the server is busy, try again later: [LOGIN-DELAY] Wait before logging in "
                     "again"},
        TRefusalCase{"Pop3SysTempInAnyCase", TMailProtocol::Pop3, TMailAuth::Password,
                     "[sys/temp] Try later", TMailFailureCause::ServerBusy, TPop3Step::Pass,
                     "the server is busy, try again later: [sys/temp] Try later"},
        TRefusalCase{"Pop3SysPerm", TMailProtocol::Pop3, TMailAuth::Password,
                     "[SYS/PERM] Account disabled", TMailFailureCause::AccountRefused,
                     TPop3Step::Pass, "PASS refused by the server: [SYS/PERM] Account disabled"},
        TRefusalCase{"Pop3TokenSysTemp", TMailProtocol::Pop3, TMailAuth::OAuth2,
                     "[SYS/TEMP] Backend down", TMailFailureCause::ServerBusy, TPop3Step::Auth,
                     "the server is busy, try again later: [SYS/TEMP] Backend down"},
        TRefusalCase{"ImapWithoutCode", TMailProtocol::Imap, TMailAuth::Password, "Bad password",
                     TMailFailureCause::Refused, TImapStep::Authenticate,
                     "AUTHENTICATE refused by the server: Bad password"},
        TRefusalCase{"ImapAuthenticationFailed", TMailProtocol::Imap, TMailAuth::Password,
                     "[AUTHENTICATIONFAILED] Bad password", TMailFailureCause::Refused,
                     TImapStep::Authenticate,
                     "AUTHENTICATE refused by the server: [AUTHENTICATIONFAILED] Bad password"},
        // A server limiting connections, with the news connection logged in already.
        TRefusalCase{"ImapUnavailable", TMailProtocol::Imap, TMailAuth::Password,
                     "[UNAVAILABLE] Maximum number of connections exceeded",
                     TMailFailureCause::ServerBusy, TImapStep::Authenticate,
                     "the server is busy, try again later: [UNAVAILABLE] Maximum number of "
                     "connections exceeded"},
        TRefusalCase{"ImapLoginInUse", TMailProtocol::Imap, TMailAuth::Password,
                     "[INUSE] Mailbox in use", TMailFailureCause::ServerBusy, TImapStep::Login,
                     "the server is busy, try again later: [INUSE] Mailbox in use", NoPlain},
        TRefusalCase{"ImapExpired", TMailProtocol::Imap, TMailAuth::Password,
                     "[EXPIRED] Password expired", TMailFailureCause::AccountRefused,
                     TImapStep::Authenticate,
                     "AUTHENTICATE refused by the server: [EXPIRED] Password expired"},
        TRefusalCase{"ImapTokenContactAdmin", TMailProtocol::Imap, TMailAuth::OAuth2,
                     "[CONTACTADMIN] Ask your administrator", TMailFailureCause::AccountRefused,
                     TImapStep::Authenticate,
                     "AUTHENTICATE refused by the server: [CONTACTADMIN] Ask your "
                     "administrator"}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return info.param.name; });

struct TEchoCase {
    const char* name;
    // The error challenge after the token, before its base64; none when empty.
    QByteArray challenge;
    // The refusal's text.
    QByteArray text;

    friend void PrintTo(const TEchoCase& c, std::ostream* stream) { *stream << c.name; }
};

class TEchoedToken : public testing::TestWithParam<std::tuple<TMailProtocol, TEchoCase>> {};

TEST_P(TEchoedToken, IsShownAsTokenInEitherProtocol) {
    const auto& [protocol, c] = GetParam();
    std::vector<TServerStep> refusal;
    if (!c.challenge.isEmpty()) refusal = {Say("+ " + c.challenge.toBase64() + "\r\n"), Hear()};
    refusal.push_back(Say(Refusal(protocol, c.text)));
    TScriptedServer server(Then(UpToTheLogin(protocol, TMailAuth::OAuth2), refusal));
    const TMailCheckResult result = Check(protocol, TMailAuth::OAuth2, server.port(), Token);
    server.Finish();
    ASSERT_FALSE(result.succeeded());
    const QString described = DescribeFailure(result.failure());
    EXPECT_TRUE(described.contains("(token)")) << described.toStdString();
    for (const QByteArray& secret :
         {Token.toLatin1(), Token.toLatin1().toBase64(), BearerMessage.toBase64()}) {
        EXPECT_FALSE(described.contains(QString::fromLatin1(secret))) << described.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Echoes, TEchoedToken,
    testing::Combine(
        testing::Values(TMailProtocol::Pop3, TMailProtocol::Imap),
        testing::Values(
            TEchoCase{"InTheRefusal", {}, "bad token " + Token.toLatin1()},
            TEchoCase{"ItsBase64InTheRefusal", {}, "bad token " + Token.toLatin1().toBase64()},
            TEchoCase{"TheMessageInTheRefusal", {}, "bad " + BearerMessage.toBase64()},
            TEchoCase{"ChallengeStatus", "{\"status\":\"" + Token.toLatin1() + "\"}", "no"},
            TEchoCase{"ChallengeScope",
                      "{\"status\":\"invalid_token\",\"scope\":\"" + Token.toLatin1() + "\"}",
                      "no"},
            TEchoCase{"ChallengeNotJson", "token " + Token.toLatin1() + " has expired", "no"})),
    [](const testing::TestParamInfo<TEchoedToken::ParamType>& info) {
        return Name(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

struct TChallengeCase {
    const char* name;
    TMailProtocol protocol;
    TMailAuth auth;
    QString secret;
    // For IMAP; POP3 offers the token mechanisms.
    QByteArray imapCapabilities;
    // The lines the client may answer with after the login command: the response when it did
    // not go with the command, and the end of the exchange.
    int answers;

    friend void PrintTo(const TChallengeCase& c, std::ostream* stream) { *stream << c.name; }
};

class TEndlessChallenges : public testing::TestWithParam<TChallengeCase> {};

// A server that answers every line with another "+": after the end of the exchange the next
// one fails the login at once, without waiting for the time limit.
TEST_P(TEndlessChallenges, FailTheLoginAfterTheExchangeEnded) {
    const TChallengeCase& c = GetParam();
    constexpr int Rounds = 8;
    std::vector<TServerStep> challenges;
    for (int round = 0; round < Rounds; ++round) {
        challenges.push_back(Say("+ \r\n"));
        challenges.push_back(Hear());
    }
    TScriptedServer server(Then(UpToTheLogin(c.protocol, c.auth, c.imapCapabilities), challenges));
    const TMailCheckResult result = Check(c.protocol, c.auth, server.port(), c.secret);
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::MalformedReply)
        << DescribeFailure(result.failure()).toStdString();
    EXPECT_TRUE(DescribeFailure(result.failure()).contains("a second challenge, after the "))
        << DescribeFailure(result.failure()).toStdString();
    const qsizetype loginLine =
        seen.received.indexOf(c.protocol == TMailProtocol::Pop3 ? "AUTH " : "a1 AUTHENTICATE ");
    ASSERT_GE(loginLine, 0) << seen.received.toStdString();
    EXPECT_EQ(seen.received.sliced(loginLine).count("\r\n"), 1 + c.answers)
        << seen.received.toStdString();
    EXPECT_TRUE(seen.closed);
}

// Too long for POP3's AUTH line: the response waits for the first "+".
const QString LongToken(200, 't');

INSTANTIATE_TEST_SUITE_P(
    Mechanisms, TEndlessChallenges,
    testing::Values(
        TChallengeCase{"Pop3OAuthBearer", TMailProtocol::Pop3, TMailAuth::OAuth2, Token, {}, 1},
        TChallengeCase{
            "Pop3LongTokenOnItsOwnLine", TMailProtocol::Pop3, TMailAuth::OAuth2, LongToken, {}, 2},
        TChallengeCase{"ImapPlain", TMailProtocol::Imap, TMailAuth::Password, Password,
                       "IMAP4rev1 AUTH=PLAIN SASL-IR", 1},
        TChallengeCase{"ImapPlainAfterTheContinuation", TMailProtocol::Imap, TMailAuth::Password,
                       Password, "IMAP4rev1 AUTH=PLAIN", 2},
        TChallengeCase{"ImapOAuthBearer", TMailProtocol::Imap, TMailAuth::OAuth2, Token,
                       "IMAP4rev1 AUTH=OAUTHBEARER SASL-IR", 1},
        TChallengeCase{"ImapXOAuth2AfterTheContinuation", TMailProtocol::Imap, TMailAuth::OAuth2,
                       Token, "IMAP4rev1 AUTH=XOAUTH2", 2}),
    [](const testing::TestParamInfo<TChallengeCase>& info) { return info.param.name; });

TImapNewsTimings ShortNewsTimings() {
    TImapNewsTimings timings;
    timings.backOffStart = 100ms;
    timings.timeouts = ShortTimeouts;
    return timings;
}

std::unique_ptr<TImapNews> Idle(quint16 port) {
    return std::make_unique<TImapNews>(
        TMailServer{"127.0.0.1", port, TMailSecurity::None, {}, TMailProtocol::Imap}, "INBOX", User,
        TMailAuth::Password, [] { return std::make_unique<TReadyPassword>(Password); },
        ShortNewsTimings());
}

// A server limiting connections refuses the news connection's login for now: it waits its pause
// and logs in again with the same password, rather than giving up.
TEST(ImapNewsLogin, RefusedForNowIsRetriedAfterThePause) {
    TScriptedServer server(
        {Then(UpToTheLogin(TMailProtocol::Imap, TMailAuth::Password),
              {Say(Refusal(TMailProtocol::Imap, "[UNAVAILABLE] Too many connections"))}),
         Then(UpToTheLogin(TMailProtocol::Imap, TMailAuth::Password, ImapCapabilities + " IDLE"),
              {Say("a1 OK\r\n"), Hear(), Say("* 2 EXISTS\r\na2 OK [READ-ONLY] done\r\n"), Hear(),
               Say("+ idling\r\n")})});
    const auto idle = Idle(server.port());
    TNewsRecord record(*idle);
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return record.idling == 1 || record.gaveUp; }, 10s));
    EXPECT_FALSE(record.gaveUp) << DescribeFailure(*record.gaveUp).toStdString();
    ASSERT_EQ(record.drops.size(), 1);
    EXPECT_EQ(record.drops[0].cause, TMailFailureCause::ServerBusy);
    idle->Stop();
    server.Finish();
}

// A refusal that blames the account is met again at every retry: the news connection gives up,
// until a check logs in again, and leaves the password alone.
TEST(ImapNewsLogin, RefusedForTheAccountGivesUp) {
    TScriptedServer server(Then(UpToTheLogin(TMailProtocol::Imap, TMailAuth::Password),
                                {Say(Refusal(TMailProtocol::Imap, "[EXPIRED] Password expired"))}));
    const auto idle = Idle(server.port());
    TNewsRecord record(*idle);
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return record.gaveUp || !record.drops.isEmpty(); }, 10s));
    ASSERT_TRUE(record.gaveUp);
    EXPECT_EQ(record.gaveUp->cause, TMailFailureCause::AccountRefused);
    EXPECT_FALSE(LoginRefused(*record.gaveUp));
    server.Finish();
}

}  // namespace
