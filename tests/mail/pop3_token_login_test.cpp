// The login with an OAuth2 access token against scripted servers: the mechanism CAPA offers, the
// SASL message byte for byte in either form of AUTH, a refusing challenge answered as the
// mechanism wants, and every way CAPA or AUTH can go wrong, the token never shown.
#include "mail/password_command.h"
#include "mail/pop3_client.h"
#include "mail/pop3_command.h"
#include "mail/sasl.h"
#include "support/fault_case.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

using scripted::ShortTimeouts;
using scripted::User;

// Besides letters and digits it has the dot, hyphen, underscore and tilde that bearer tokens may
// contain, so a token check that is too narrow would fail the ordinary cases. It also goes
// unquoted into a shell command below, so it must stay free of characters special to the shell.
const QString Token = "ya29.a0-Token_of~Tests";
const QByteArray Greeting = "+OK POP3 ready\r\n";
// A complete CAPA reply: the status line, one capability a line, and the line with a single dot
// that ends the list. PLAIN is there to be passed over.
const QByteArray BothMechanisms = "+OK\r\nUSER\r\nSASL PLAIN OAUTHBEARER XOAUTH2\r\n.\r\n";
// The JSON a server sends, in base64, when it refuses a token. Its status and scope both reappear
// in the description that the refusal test expects.
const QByteArray Challenge = R"({"status":"invalid_token","scope":"https://mail.google.com/"})";

// The SASL messages in base64 as RFC 7628 and Google's XOAUTH2 write them for the user alice:
// the identity, then the bearer token.
QByteArray BearerMessage(const QByteArray& identity, const QString& token) {
    // The first \x01 is a character of its own because a hex escape takes in every hex digit after
    // it: "\x01auth" would read the a as part of the number. Around the token the message adds 10
    // octets of identity, 1 separator, 12 of "auth=Bearer " and 2 at the end, 25 in all.
    return (identity + '\x01' + "auth=Bearer " + token.toLatin1() + "\x01\x01").toBase64();
}
// The identity is the GS2 header of RFC 7628: n for no channel binding, then the user name, closed
// by a comma.
QByteArray OAuthBearer(const QString& token) {
    return BearerMessage("n,a=alice,", token);
}
// This identity has no closing comma, yet it is 10 octets long like the other, so both mechanisms
// give messages of equal length for the same token.
QByteArray XOAuth2(const QString& token) {
    return BearerMessage("user=alice", token);
}

// Returned by value, so each check starts from a new client and no state passes from one case to
// the next.
TPop3Client ShortClient() {
    TPop3Client client;
    client.SetTimeouts(ShortTimeouts);
    return client;
}

// The token travels in the login's password field; TMailAuth::OAuth2 is what makes the client open
// with CAPA and AUTH instead of USER and PASS.
TMailCheckResult CheckWithToken(quint16 port, const QString& token) {
    return ShortClient().CheckMailbox({"127.0.0.1", port, TMailSecurity::None, {}}, {User, token},
                                      TMailAuth::OAuth2);
}

// The script after the greeting, CAPA and the reply given.
TServerScript AfterCapa(const QByteArray& capaReply, std::vector<TServerStep> rest) {
    // The one Hear takes CAPA, so rest begins with the Hear for AUTH. Cases that end at the CAPA
    // reply pass an empty rest.
    TServerScript script = {Say(Greeting), Hear(), Say(capaReply)};
    script.insert(script.end(), rest.begin(), rest.end());
    return script;
}

// The server's part of AUTH, then the login accepted and count messages reported.
std::vector<TServerStep> ThenCounting(std::vector<TServerStep> auth, int count) {
    // The steps added accept the login, hear STAT, report the count, hear QUIT and say goodbye.
    // The steps given must therefore end with the Hear that takes the client's last message of the
    // login.
    for (const TServerStep& step :
         {Say("+OK logged in\r\n"), Hear(), Say("+OK " + QByteArray::number(count) + " 100\r\n"),
          Hear(), Say("+OK bye\r\n")}) {
        auth.push_back(step);
    }
    return auth;
}

// One successful login: what the server offers, the token, and the exact octets the client must
// send for them.
struct TLoginCase {
    const char* name;
    QByteArray capaReply;
    // Its length decides the form of AUTH: the response goes on the command's own line or waits
    // for the server's continuation.
    QString token;
    // The server's part from the AUTH command on, before it logs the client in.
    std::vector<TServerStep> auth;
    // What the client sends from AUTH to the end of the login.
    QByteArray sent;

    // Keeps the token and the script out of GoogleTest's output, which shows the case's name
    // instead.
    friend void PrintTo(const TLoginCase& c, std::ostream* stream) { *stream << c.name; }
};

class TTokenLogin : public testing::TestWithParam<TLoginCase> {};

// Every case logs in and counts 4 messages, so the cases differ just in the octets between CAPA
// and STAT.
TEST_P(TTokenLogin, SendsTheMechanismsMessage) {
    const TLoginCase& login = GetParam();
    TScriptedServer server(AfterCapa(login.capaReply, ThenCounting(login.auth, 4)));
    const TMailCheckResult result = CheckWithToken(server.port(), login.token);
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    EXPECT_EQ(result.count(), 4);
    // The whole stream is compared, so a wrong mechanism, a response sent in the wrong form or a
    // stray USER fails here.
    EXPECT_EQ(seen.received, "CAPA\r\n" + login.sent + "STAT\r\nQUIT\r\n");
    EXPECT_FALSE(seen.spokeOutOfTurn);
}

// With 152 octets the SASL message is 177, its base64 236, and AUTH's line 255 octets with CRLF;
// one octet more makes it 240 and the line too long.
const QString LongestInline(152, 't');
// 153 + 25 = 178 octets become 240 in base64, and with the 17 of "AUTH OAUTHBEARER " and CRLF the
// line would have 259. Base64 grows in steps of four, so no token gives a line of 256 to 258
// octets.
const QString ShortestOnItsOwnLine(153, 't');
// Too long for AUTH's line with either mechanism.
const QString LongToken(200, 't');

// NamesInAnyCase lists xoauth2 first and still expects OAUTHBEARER, so the preference is the
// client's and not the order of the list. In the two cases with a longer token the script hears
// AUTH alone, sends "+" with or without a space after it, and then hears the response.
INSTANTIATE_TEST_SUITE_P(
    Mechanisms, TTokenLogin,
    testing::Values(TLoginCase{"OAuthBearerBeforeXOAuth2",
                               BothMechanisms,
                               Token,
                               {Hear()},
                               "AUTH OAUTHBEARER " + OAuthBearer(Token) + "\r\n"},
                    TLoginCase{"XOAuth2WhenAlone",
                               "+OK\r\nSASL PLAIN XOAUTH2\r\n.\r\n",
                               Token,
                               {Hear()},
                               "AUTH XOAUTH2 " + XOAuth2(Token) + "\r\n"},
                    TLoginCase{"NamesInAnyCase",
                               "+OK Capability list follows\r\nsasl xoauth2 OAuthBearer\r\n.\r\n",
                               Token,
                               {Hear()},
                               "AUTH OAUTHBEARER " + OAuthBearer(Token) + "\r\n"},
                    TLoginCase{"AuthLineOf255Octets",
                               BothMechanisms,
                               LongestInline,
                               {Hear()},
                               "AUTH OAUTHBEARER " + OAuthBearer(LongestInline) + "\r\n"},
                    // RFC 5034 section 4: past 255 octets the response waits for the server's "+".
                    TLoginCase{"LongerTokenOnItsOwnLine",
                               BothMechanisms,
                               ShortestOnItsOwnLine,
                               {Hear(), Say("+ \r\n"), Hear()},
                               "AUTH OAUTHBEARER\r\n" + OAuthBearer(ShortestOnItsOwnLine) + "\r\n"},
                    TLoginCase{"BareContinuation",
                               "+OK\r\nSASL XOAUTH2\r\n.\r\n",
                               LongToken,
                               {Hear(), Say("+\r\n"), Hear()},
                               "AUTH XOAUTH2\r\n" + XOAuth2(LongToken) + "\r\n"}),
    [](const testing::TestParamInfo<TLoginCase>& info) { return info.param.name; });

// The helper may still run when CAPA's reply is in: AUTH waits for the token.
TEST(TokenLogin, AuthWaitsForASlowHelper) {
    TScriptedServer server(AfterCapa(BothMechanisms, ThenCounting({Hear()}, 2)));
    // The helper prints the token after 0.3 s, while the scripted CAPA reply is sent without a
    // delay. The helper's own 2 s limit leaves ample room for that wait.
    const TMailCheckResult result = ShortClient().CheckMailbox(
        {"127.0.0.1", server.port(), TMailSecurity::None, {}}, User,
        std::make_unique<TPasswordCommand>("sleep 0.3; echo " + Token, 2s, MaxAccessTokenLength),
        TMailAuth::OAuth2);
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    // The same octets as with a token that is ready at once: the wait must not change the form of
    // AUTH or send anything in between.
    EXPECT_EQ(seen.received,
              "CAPA\r\nAUTH OAUTHBEARER " + OAuthBearer(Token) + "\r\nSTAT\r\nQUIT\r\n");
    EXPECT_FALSE(seen.spokeOutOfTurn);
}

// Guards the two constants themselves. If the message layout or the limit changed, the boundary
// cases above could still pass while no longer lying on either side of it.
TEST(TokenLogin, TheBoundaryTokensStraddle255Octets) {
    EXPECT_EQ(("AUTH OAUTHBEARER " + OAuthBearer(LongestInline) + "\r\n").size(),
              MaxCommandLineLength);
    EXPECT_GT(("AUTH OAUTHBEARER " + OAuthBearer(ShortestOnItsOwnLine) + "\r\n").size(), 255);
}

// The mechanisms differ in how the client must answer an error challenge, so the expected answer
// belongs to the case.
struct TRefusalCase {
    const char* name;
    QByteArray capaReply;
    // The client's answer to the challenge, ending the exchange.
    QByteArray acknowledgement;

    friend void PrintTo(const TRefusalCase& c, std::ostream* stream) { *stream << c.name; }
};

class TTokenRefusal : public testing::TestWithParam<TRefusalCase> {};

// The server has the last word with -ERR after its challenge, so the client must remember the
// reason from the challenge and join it to the later refusal.
TEST_P(TTokenRefusal, AnswersTheChallengeAndKeepsItsReason) {
    const TRefusalCase& refusal = GetParam();
    // The second Hear takes the client's answer to the challenge. Until that is sent the server
    // does not give its -ERR, and a client that skipped it would run into the time-out.
    TScriptedServer server(
        AfterCapa(refusal.capaReply, {Hear(), Say("+ " + Challenge.toBase64() + "\r\n"), Hear(),
                                      Say("-ERR [AUTH] Authentication failed.\r\n")}));
    const TMailCheckResult result = CheckWithToken(server.port(), Token);
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::Refused);
    EXPECT_EQ(result.failure().step, TPop3Step::Auth);
    // The parts come from two replies: status and scope from the decoded challenge, the text after
    // the colon from the -ERR line.
    EXPECT_EQ(DescribeFailure(result.failure()),
              "AUTH refused by the server: invalid_token (scope https://mail.google.com/): "
              "[AUTH] Authentication failed.");
    // The line break in front makes the empty answer count: XOAUTH2 must end in "\r\n\r\n",
    // whereas without it the end of the AUTH line would already match. Matching the end also shows
    // that no QUIT follows.
    EXPECT_TRUE(seen.received.endsWith("\r\n" + refusal.acknowledgement + "\r\n"))
        << seen.received.toStdString();
    EXPECT_FALSE(seen.spokeOutOfTurn);
    EXPECT_TRUE(seen.closed);
}

// "AQ==" is the base64 form of the single octet 0x01, the answer RFC 7628 asks for. XOAUTH2
// expects an empty response, sent as a bare CRLF.
INSTANTIATE_TEST_SUITE_P(
    Mechanisms, TTokenRefusal,
    testing::Values(TRefusalCase{"OAuthBearerAnswersControlA", BothMechanisms, "AQ=="},
                    TRefusalCase{"XOAuth2AnswersAnEmptyLine", "+OK\r\nSASL XOAUTH2\r\n.\r\n", ""}),
    [](const testing::TestParamInfo<TRefusalCase>& info) { return info.param.name; });

class TTokenLoginFault : public testing::TestWithParam<TFaultCase> {};

TEST_P(TTokenLoginFault, FailsWithItsCauseAndNeverShowsTheToken) {
    const TFaultCase& fault = GetParam();
    TScriptedServer server(fault.script);
    const TMailCheckResult result = CheckWithToken(server.port(), Token);
    // The token is looked for in two forms, as given and inside the base64 response, since a
    // server can echo either.
    ExpectFault(fault, result, server.Finish(), {Token, QString::fromLatin1(OAuthBearer(Token))});
}

// Each line has 2 + 400 + 2 = 404 octets, below the 512 for a line. Repeated 21 times that is 8484
// octets, over the 8192 for the list but far from its 64 lines, so CapaListTooLarge meets the size
// limit and no other.
const QByteArray LongCapability = "X-" + QByteArray(400, 'c') + "\r\n";

// The first three cases lack a usable mechanism, and a refused CAPA counts as that too, with the
// server's text added. The CAPA cases after them break the list's limits or framing. From
// AuthRefusedEchoingTheToken on, the fault lies mostly in AUTH: an echoed token or response must
// come out as "(token)", even when it was hidden in the challenge's base64.
INSTANTIATE_TEST_SUITE_P(
    Faults, TTokenLoginFault,
    testing::Values(
        TFaultCase{"NoSaslLine", AfterCapa("+OK\r\nUSER\r\nTOP\r\n.\r\n", {}),
                   TMailFailureCause::MechanismNotOffered, TPop3Step::Capa,
                   "the server does not offer OAUTHBEARER or XOAUTH2"},
        TFaultCase{"OnlyPlain", AfterCapa("+OK\r\nSASL PLAIN LOGIN\r\n.\r\n", {}),
                   TMailFailureCause::MechanismNotOffered, TPop3Step::Capa,
                   "the server does not offer OAUTHBEARER or XOAUTH2"},
        TFaultCase{"NoCapa", AfterCapa("-ERR Unknown command\r\n", {}),
                   TMailFailureCause::MechanismNotOffered, TPop3Step::Capa,
                   "the server does not offer OAUTHBEARER or XOAUTH2: Unknown command"},
        TFaultCase{"EndlessCapaList", AfterCapa("+OK\r\n", {Flood("X-FILLER\r\n")}),
                   TMailFailureCause::MalformedReply, TPop3Step::Capa,
                   "malformed CAPA reply: more than 64 lines"},
        TFaultCase{"CapaListTooLarge",
                   AfterCapa("+OK\r\n" + LongCapability.repeated(21) + ".\r\n", {}),
                   TMailFailureCause::MalformedReply, TPop3Step::Capa, "more than 8192 octets"},
        TFaultCase{"EndlessCapaLine", AfterCapa("+OK\r\n", {Flood()}),
                   TMailFailureCause::MalformedReply, TPop3Step::Capa, "longer than 512 octets"},
        TFaultCase{"CapaLineEndsBare", AfterCapa("+OK\r\nSASL XOAUTH2\n.\r\n", {}),
                   TMailFailureCause::MalformedReply, TPop3Step::Capa, "not ended by CRLF"},
        TFaultCase{"CapaListThenMore", AfterCapa(BothMechanisms + "+OK\r\n", {}),
                   TMailFailureCause::MalformedReply, TPop3Step::Capa,
                   "more than one reply for one command"},
        TFaultCase{
            "AuthRefusedEchoingTheToken",
            AfterCapa(BothMechanisms, {Hear(), Say("-ERR bad token " + Token.toLatin1() + "\r\n")}),
            TMailFailureCause::Refused, TPop3Step::Auth,
            "AUTH refused by the server: bad token (token)"},
        TFaultCase{
            "AuthRefusedEchoingTheResponse",
            AfterCapa(BothMechanisms, {Hear(), Say("-ERR bad " + OAuthBearer(Token) + "\r\n")}),
            TMailFailureCause::Refused, TPop3Step::Auth, "AUTH refused by the server: bad (token)"},
        TFaultCase{"ChallengeEchoingTheToken",
                   AfterCapa(BothMechanisms,
                             {Hear(),
                              Say("+ " + ("{\"status\":\"" + Token.toLatin1() + "\"}").toBase64() +
                                  "\r\n"),
                              Hear(), Say("-ERR no\r\n")}),
                   TMailFailureCause::Refused, TPop3Step::Auth, "(token): no"},
        // The reason is the server's text like the rest: it may not steer a terminal either.
        TFaultCase{
            "ChallengeWithTerminalControls",
            AfterCapa(BothMechanisms,
                      {Hear(), Say("+ " + QByteArray("not json\x1b[31m").toBase64() + "\r\n"),
                       Hear(), Say("-ERR no\r\n")}),
            TMailFailureCause::Refused, TPop3Step::Auth, "not json?[31m: no"},
        TFaultCase{"SecondChallenge",
                   AfterCapa(BothMechanisms, {Hear(), Say("+ " + Challenge.toBase64() + "\r\n"),
                                              Hear(), Say("+ \r\n")}),
                   TMailFailureCause::MalformedReply, TPop3Step::Auth, "a second challenge"},
        TFaultCase{"ContinuationOutsideAuth",
                   {Say("+ go on\r\n")},
                   TMailFailureCause::MalformedReply,
                   TSessionStep::Greeting,
                   "no +OK or -ERR"},
        TFaultCase{"ClosedDuringAuth", AfterCapa(BothMechanisms, {Hear(), Close()}),
                   TMailFailureCause::ClosedByServer, TPop3Step::Auth, "AUTH reply"}),
    [](const testing::TestParamInfo<TFaultCase>& info) { return info.param.name; });

// A line break would end AUTH's line early and start a command of the token's; ^A would end
// the SASL message's field early.
TEST(TokenLogin, RefusesATokenThatWouldBreakTheExchange) {
    // In order: a CRLF, a NUL and a ^A in the token, a ^A in the user name, and a token one
    // character over the limit. The NUL is added as a QChar because a string literal would end
    // there, and the literals with \x01 are split so that the letters after it are not read as hex
    // digits.
    for (const TMailLogin& login :
         {TMailLogin{User, "tok\r\nDELE 1"}, TMailLogin{User, QString("tok") + QChar(0) + "DELE"},
          TMailLogin{User,
                     "tok\x01"
                     "auth=Bearer DELE"},
          TMailLogin{"ali\x01"
                     "DELE",
                     Token},
          TMailLogin{User, QString(MaxAccessTokenLength + 1, 't')}}) {
        // No server is started for port 1, so a login that got past the check would end in a
        // connection failure and not in UnusableLogin.
        const TMailCheckResult result = ShortClient().CheckMailbox(
            {"127.0.0.1", 1, TMailSecurity::None, {}}, login, TMailAuth::OAuth2);
        ASSERT_FALSE(result.succeeded());
        EXPECT_EQ(result.failure().cause, TMailFailureCause::UnusableLogin);
        // The message may name the problem but not quote the login. The first four cases carry
        // DELE to show it, in the token or in the user name.
        EXPECT_FALSE(DescribeFailure(result.failure()).contains("DELE"));
    }
}

}  // namespace
