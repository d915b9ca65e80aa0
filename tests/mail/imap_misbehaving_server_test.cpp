// The IMAP check against scripted servers: the commands a login sends, byte for byte, for each
// way in, and the faults a real server cannot be made to show, each ending in its one failure
// with the connection closed.
#include "mail/imap_client.h"
#include "support/fault_case.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"
#include "support/test_certificates.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QTemporaryDir>

namespace {

using scripted::Password;
using scripted::ShortTimeouts;
using scripted::User;

// Plays fixed server scripts to a TImapClient and checks both ends: the login cases compare every
// octet the client sent, the fault cases the cause, step and text of the failure. A script
// alternates Say, the server's words, with Hear, a line awaited from the client. The replies carry
// fixed tags (a1, a2 and so on), so they fit only while the client numbers its commands in that
// order. Script() and LoggedIn() join shared pieces into whole scripts. The check runs to its end
// first, and Finish() then gives what the server saw.
const QString Token = "ya29.Token-Of-Alice";
// It names the capabilities, so the client has no need to ask for them, and SASL-IR lets the
// credentials travel on the AUTHENTICATE line. The login is then the single command a1, which
// makes STATUS a2 and LOGOUT a3 in the shared answers.
const QByteArray Greeting = "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR] ready\r\n";
// What a good server answers to a STATUS of seven unseen messages and the LOGOUT after it.
const std::vector<TServerStep> StatusAnswers = {
    Say("* STATUS \"INBOX\" (UNSEEN 7)\r\na2 OK done\r\n"), Hear(),
    Say("* BYE logging out\r\na3 OK bye\r\n")};

// A literal passed straight in is read up to its first NUL. That suits the bearer strings, which
// contain none; the PLAIN message has to be built with its length.
QByteArray Base64(const QByteArray& bytes) {
    return bytes.toBase64();
}

// The length is given because the message starts with a NUL and would otherwise be read as empty:
// 1 + 5 for alice + 1 + 9 for the password makes 16. A change of user or password changes this
// number too.
const QByteArray PlainLogin =
    "a1 AUTHENTICATE PLAIN " + Base64(QByteArray("\0alice\0s3cret-Pw", 16)) + "\r\n";

// The head is taken by value and extended, while the tail is copied in, so one shared tail can end
// many scripts.
TServerScript Script(std::vector<TServerStep> head, const std::vector<TServerStep>& tail = {}) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Up to the reply to STATUS, logged in with PLAIN.
TServerScript LoggedIn(std::vector<TServerStep> rest) {
    // The last Hear takes the STATUS command, so rest has to begin with the reply to it, tagged
    // a2. StatusAnswers fits here as it is; StatusAndLogout has a Hear of its own in front and
    // would wait for one line too many.
    return Script({Say(Greeting), Hear(), Say("a1 OK logged in\r\n"), Hear()}, rest);
}

// After the login's OK: STATUS and LOGOUT heard and answered.
const TServerScript StatusAndLogout = Script({Hear()}, StatusAnswers);

// No CA is passed, which is enough here: the scripts run with StartTls through this server all end
// before a TLS handshake completes.
TMailServer LocalServer(quint16 port, TMailSecurity security = TMailSecurity::None) {
    return {"127.0.0.1", port, security, {}, TMailProtocol::Imap};
}

// The short limits let a silent server fail the check quickly, and the fault case that never
// answers expects their 2 s in its text.
TImapClient ShortClient() {
    TImapClient client;
    client.SetTimeouts(ShortTimeouts);
    return client;
}

// Pairs the server's half of a conversation with the client's half. The cases are filled in by
// position, so one that sets the mailbox must also spell out auth and secret, even where they
// equal the defaults.
struct TExchangeCase {
    const char* name;
    TServerScript script;
    // What the client must send, all of it.
    QByteArray expected;
    TMailAuth auth = TMailAuth::Password;
    QString secret = Password;
    QString mailbox = "INBOX";

    // Makes a failed case show its name rather than a dump of the struct's bytes.
    friend void PrintTo(const TExchangeCase& c, std::ostream* stream) { *stream << c.name; }
};

class TImapExchange : public testing::TestWithParam<TExchangeCase> {};

TEST_P(TImapExchange, SendsTheLoginByteForByteAndCountsTheUnseen) {
    const TExchangeCase& c = GetParam();
    TScriptedServer server(c.script);
    const TMailCheckResult result =
        ShortClient().CheckMailbox(LocalServer(server.port()), c.mailbox, User, c.auth,
                                   std::make_unique<TReadyPassword>(c.secret));
    // Called once the check has returned, so that received and closed describe the whole
    // connection.
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    // Each script of the suite reports seven unseen messages, whatever its way in.
    EXPECT_EQ(result.count(), 7);
    EXPECT_EQ(seen.received, c.expected);
    // The octets alone do not show their timing: a client that sent its credentials without
    // waiting for the continuation would produce the same bytes.
    EXPECT_FALSE(seen.spokeOutOfTurn);
    EXPECT_TRUE(seen.closed);
}

// Fits the cases whose login is one command. Where the client first asks for capabilities, a1 goes
// to that and a2 to LOGIN, so that case writes out its own a3 and a4.
const QByteArray StatusAndLogoutSent = "a2 STATUS \"INBOX\" (UNSEEN)\r\na3 LOGOUT\r\n";

// Without SASL-IR the client sends a bare AUTHENTICATE and gives the credentials on a line of
// their own after the "+", which may come with or without a space. With both token mechanisms
// offered, OAUTHBEARER is taken. In quoted strings the quote and the backslash are escaped. The
// literal is announced as {6+} because hasło has five characters but six octets, ł being C5 82; it
// spans two lines, hence two Hear steps. The ü of the mailbox name is U+00FC, whose octets 00 FC
// become &APw- in modified UTF-7.
INSTANTIATE_TEST_SUITE_P(
    Logins, TImapExchange,
    testing::Values(
        TExchangeCase{"PlainWithInitialResponse", LoggedIn(StatusAnswers),
                      PlainLogin + StatusAndLogoutSent},
        TExchangeCase{"PlainAfterTheContinuation",
                      Script({Say("* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] ready\r\n"), Hear(),
                              Say("+ \r\n"), Hear(), Say("a1 OK\r\n")},
                             StatusAndLogout),
                      "a1 AUTHENTICATE PLAIN\r\n" + Base64(QByteArray("\0alice\0s3cret-Pw", 16)) +
                          "\r\n" + StatusAndLogoutSent},
        // The greeting names no capabilities: they are asked for.
        TExchangeCase{
            "LoginWithQuotedStrings",
            Script({Say("* OK ready\r\n"), Hear(), Say("* CAPABILITY IMAP4rev1\r\na1 OK\r\n"),
                    Hear(), Say("a2 OK [CAPABILITY IMAP4rev1 IDLE] in\r\n"), Hear(),
                    Say("* STATUS INBOX (UNSEEN 7)\r\na3 OK\r\n"), Hear(), Say("a4 OK\r\n")}),
            "a1 CAPABILITY\r\na2 LOGIN \"alice\" \"pa\\\"ss\\\\word\"\r\n"
            "a3 STATUS \"INBOX\" (UNSEEN)\r\na4 LOGOUT\r\n",
            TMailAuth::Password, "pa\"ss\\word"},
        TExchangeCase{"LoginWithALiteralForNonAscii",
                      Script({Say("* OK [CAPABILITY IMAP4rev1 LITERAL+] ready\r\n"), Hear(), Hear(),
                              Say("a1 OK\r\n")},
                             StatusAndLogout),
                      "a1 LOGIN \"alice\" {6+}\r\nhas\xc5\x82o\r\n" + StatusAndLogoutSent,
                      TMailAuth::Password, "hasło"},
        TExchangeCase{"OAuthBearer",
                      Script({Say("* OK [CAPABILITY IMAP4rev1 SASL-IR AUTH=XOAUTH2 "
                                  "AUTH=OAUTHBEARER] ready\r\n"),
                              Hear(), Say("a1 OK\r\n")},
                             StatusAndLogout),
                      "a1 AUTHENTICATE OAUTHBEARER " +
                          Base64("n,a=alice,\x01"
                                 "auth=Bearer ya29.Token-Of-Alice\x01\x01") +
                          "\r\n" + StatusAndLogoutSent,
                      TMailAuth::OAuth2, Token},
        TExchangeCase{"XOAuth2AfterTheContinuation",
                      Script({Say("* OK [CAPABILITY IMAP4rev1 AUTH=XOAUTH2] ready\r\n"), Hear(),
                              Say("+\r\n"), Hear(), Say("a1 OK\r\n")},
                             StatusAndLogout),
                      "a1 AUTHENTICATE XOAUTH2\r\n" +
                          Base64("user=alice\x01"
                                 "auth=Bearer ya29.Token-Of-Alice\x01\x01") +
                          "\r\n" + StatusAndLogoutSent,
                      TMailAuth::OAuth2, Token},
        TExchangeCase{"MailboxQuotedInModifiedUtf7",
                      LoggedIn({Say("* STATUS \"Entw&APw-rfe\" (UNSEEN 7)\r\na2 OK\r\n"), Hear(),
                                Say("a3 OK\r\n")}),
                      PlainLogin + "a2 STATUS \"Entw&APw-rfe\" (UNSEEN)\r\na3 LOGOUT\r\n",
                      TMailAuth::Password, Password, "Entwürfe"}));

class TImapMisbehavingServer : public testing::TestWithParam<TFaultCase> {};

TEST_P(TImapMisbehavingServer, FailsWithItsCauseAndClosesTheConnection) {
    // The case also chooses the security, the way of logging in and the secret, so one test body
    // serves the faults before, during and after the login.
    const TFaultCase& fault = GetParam();
    TScriptedServer server(fault.script);
    const TMailCheckResult result =
        ShortClient().CheckMailbox(LocalServer(server.port(), fault.security), "INBOX", User,
                                   fault.auth, std::make_unique<TReadyPassword>(fault.secret));
    ExpectFault(fault, result, server.Finish(), {fault.secret});
}

// Sent by the server after "+ " in place of a final answer. Its status and scope make up the
// expected failure text, and not the wording of the tagged NO that follows.
const QByteArray TokenChallenge =
    Base64(R"({"status":"invalid_token","scope":"https://mail.example/"})");

// The step in each case is where the client stood when it gave up. A script that ends with its
// greeting, as for LOGINDISABLED or a missing token mechanism, expects the decision from the
// capabilities alone, with no login sent. The oversized numbers are 2147483648, one more than a
// signed 32-bit integer holds. As a literal's size it must fail on the announcement, since the
// script never sends the octets. The floods have no end of their own, so the client's bounds of
// 1000 responses and 8192 octets have to stop them.
INSTANTIATE_TEST_SUITE_P(
    Faults, TImapMisbehavingServer,
    testing::Values(
        TFaultCase{"ByeAtGreeting",
                   {Say("* BYE Too many connections\r\n")},
                   TMailFailureCause::Refused,
                   TSessionStep::Greeting,
                   "greeting refused the session: Too many connections"},
        TFaultCase{"TwoGigabyteLiteral", LoggedIn({Say("* 1 FETCH (BODY[] {2147483648}\r\n")}),
                   TMailFailureCause::MalformedReply, TImapStep::Status,
                   "a literal of more than 65536 octets"},
        TFaultCase{"EndlessUntaggedFlood", LoggedIn({Flood("* 1 EXISTS\r\n")}),
                   TMailFailureCause::MalformedReply, TImapStep::Status,
                   "more than 1000 untagged responses to one command"},
        TFaultCase{"LineWithoutEnd",
                   {Flood()},
                   TMailFailureCause::MalformedReply,
                   TSessionStep::Greeting,
                   "longer than 8192 octets"},
        TFaultCase{"StatusRefused", LoggedIn({Say("a2 NO [NONEXISTENT] Unknown mailbox\r\n")}),
                   TMailFailureCause::Refused, TImapStep::Status,
                   "STATUS refused by the server: [NONEXISTENT] Unknown mailbox"},
        TFaultCase{"StatusWithoutUnseen", LoggedIn({Say("a2 OK done\r\n")}),
                   TMailFailureCause::MalformedReply, TImapStep::Status, "no UNSEEN count"},
        TFaultCase{"UnseenBeyond32Bits", LoggedIn({Say("* STATUS INBOX (UNSEEN 2147483648)\r\n")}),
                   TMailFailureCause::MalformedReply, TImapStep::Status, "2147483648"},
        TFaultCase{"PasswordRefused",
                   {Say(Greeting), Hear(), Say("a1 NO [AUTHENTICATIONFAILED] Bad password\r\n")},
                   TMailFailureCause::Refused,
                   TImapStep::Authenticate,
                   "AUTHENTICATE refused by the server: [AUTHENTICATIONFAILED] Bad password"},
        TFaultCase{"RefusalEchoesThePassword",
                   {Say(Greeting), Hear(), Say("a1 NO s3cret-Pw is wrong\r\n")},
                   TMailFailureCause::Refused,
                   TImapStep::Authenticate,
                   "(password) is wrong"},
        TFaultCase{"LoginDisabled",
                   {Say("* OK [CAPABILITY IMAP4rev1 STARTTLS LOGINDISABLED] ready\r\n")},
                   TMailFailureCause::LoginDisabled,
                   TImapStep::Login,
                   "LOGINDISABLED"},
        TFaultCase{"NonAsciiPasswordWithoutLiterals",
                   {Say("* OK [CAPABILITY IMAP4rev1] ready\r\n")},
                   TMailFailureCause::UnusableLogin,
                   TImapStep::Login,
                   "neither AUTH=PLAIN nor LITERAL+",
                   TMailSecurity::None,
                   TMailAuth::Password,
                   "hasło"},
        TFaultCase{"StarttlsNotOffered",
                   {Say(Greeting)},
                   TMailFailureCause::StlsNotOffered,
                   TImapStep::Capability,
                   "does not offer STARTTLS",
                   TMailSecurity::StartTls},
        TFaultCase{"StarttlsRefused",
                   {Say("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready\r\n"), Hear(),
                    Say("a1 BAD not now\r\n")},
                   TMailFailureCause::StlsNotOffered,
                   TImapStep::StartTls,
                   "not now",
                   TMailSecurity::StartTls},
        // Plain text after the OK would be read as if it had come through TLS.
        TFaultCase{"BytesAfterStarttls",
                   {Say("* OK [CAPABILITY IMAP4rev1 STARTTLS] ready\r\n"), Hear(),
                    Say("a1 OK Begin TLS\r\n* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] forged\r\n")},
                   TMailFailureCause::MalformedReply,
                   TSessionStep::Handshake,
                   "bytes after the STARTTLS reply",
                   TMailSecurity::StartTls},
        TFaultCase{"PreauthOnAPlainConnection",
                   {Say("* PREAUTH [CAPABILITY IMAP4rev1 IDLE] welcome\r\n")},
                   TMailFailureCause::PreauthWithoutTls,
                   TSessionStep::Greeting,
                   "PREAUTH"},
        TFaultCase{"PreauthBeforeStarttls",
                   {Say("* PREAUTH [CAPABILITY IMAP4rev1 STARTTLS] welcome\r\n")},
                   TMailFailureCause::PreauthWithoutTls,
                   TSessionStep::Greeting,
                   "set security to tls",
                   TMailSecurity::StartTls},
        TFaultCase{"NoTokenMechanism",
                   {Say(Greeting)},
                   TMailFailureCause::MechanismNotOffered,
                   TImapStep::Authenticate,
                   "does not offer OAUTHBEARER or XOAUTH2",
                   TMailSecurity::None,
                   TMailAuth::OAuth2,
                   Token},
        // The JSON challenge says why; the acknowledgement ends the exchange.
        TFaultCase{"TokenRefusedWithAChallenge",
                   {Say("* OK [CAPABILITY IMAP4rev1 SASL-IR AUTH=OAUTHBEARER] ready\r\n"), Hear(),
                    Say("+ " + TokenChallenge + "\r\n"), Hear(),
                    Say("a1 NO [AUTHENTICATIONFAILED] Authentication failed\r\n")},
                   TMailFailureCause::Refused,
                   TImapStep::Authenticate,
                   "AUTHENTICATE refused by the server: invalid_token (scope "
                   "https://mail.example/)",
                   TMailSecurity::None,
                   TMailAuth::OAuth2,
                   Token},
        TFaultCase{"TaggedResponseToNoCommand",
                   {Say(Greeting), Hear(), Say("a7 OK what\r\n")},
                   TMailFailureCause::MalformedReply,
                   TImapStep::Authenticate,
                   "a tagged response to no command"},
        TFaultCase{"DroppedMidResponse", LoggedIn({Say("* STATUS INBOX (UNS"), Close()}),
                   TMailFailureCause::ClosedByServer, TImapStep::Status, "STATUS reply"},
        TFaultCase{"NeverAnswers",
                   {},
                   TMailFailureCause::ExchangeTimedOut,
                   TSessionStep::Greeting,
                   "took over 2 s"}));

// The token refused: the acknowledgement is sent, and no text of the failure holds the token.
TEST(ImapToken, RefusalIsAcknowledgedAndNeverShowsTheToken) {
    // The server repeats the token twice, in the echo field of the challenge and in the text of
    // the tagged NO, so both ways into the failure are tried.
    TScriptedServer server(
        {Say("* OK [CAPABILITY IMAP4rev1 SASL-IR AUTH=OAUTHBEARER] ready\r\n"), Hear(),
         Say("+ " + Base64(R"({"status":"invalid_token","echo":"ya29.Token-Of-Alice"})") + "\r\n"),
         Hear(), Say("a1 NO ya29.Token-Of-Alice refused\r\n")});
    const TMailCheckResult result =
        ShortClient().CheckMailbox(LocalServer(server.port()), "INBOX", User, TMailAuth::OAuth2,
                                   std::make_unique<TReadyPassword>(Token));
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_FALSE(result.succeeded());
    EXPECT_TRUE(LoginRefused(result.failure()));
    // An exact match, so neither the echo nor the NO's text can have been added. This challenge
    // has no scope, and the detail is the bare status.
    EXPECT_EQ(result.failure().detail, "invalid_token");
    // AQ== is Base64 for the single octet 01, the reply with which a client acknowledges an
    // OAUTHBEARER error. The script's second Hear waits for it before the tagged NO is sent. As
    // the ending of all that was received, it also shows that no further command followed.
    EXPECT_TRUE(seen.received.endsWith("\r\nAQ==\r\n")) << seen.received.toStdString();
}

// Inside TLS a PREAUTH greeting is taken: no login is sent, and no secret.
TEST(ImapPreauth, IsTakenInsideTls) {
    // Declared before the server, so the certificate files are removed only after the server is
    // gone.
    QTemporaryDir folder;
    TTestCertificates certificates;
    // Made for localhost, and the check below connects by that name and not by the numeric address
    // of LocalServer(), since the name is compared with the certificate.
    const QString made = MakeTestCertificates(folder.path(), "localhost", certificates);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    TScriptedServer server(
        {{Say("* PREAUTH [CAPABILITY IMAP4rev1] welcome\r\n"), Hear(),
          Say("* STATUS INBOX (UNSEEN 7)\r\na1 OK\r\n"), Hear(), Say("a2 OK\r\n")}},
        TServerTls{certificates.certificateFile, certificates.keyFile});
    // The server is described in place because LocalServer() passes no CA, and without the test's
    // CA the handshake would fail before the greeting is read.
    const TMailCheckResult result = ShortClient().CheckMailbox(
        {"localhost", server.port(), TMailSecurity::Tls,
         QSslCertificate::fromPath(certificates.caFile), TMailProtocol::Imap},
        "INBOX", User, TMailAuth::Password, std::make_unique<TReadyPassword>(Password));
    const TScriptedServer::TSeen seen = server.Finish();
    ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
    EXPECT_EQ(result.count(), 7);
    // STATUS carries the tag a1, so no command came before it. The same kind of greeting on a
    // plain connection is a failure, PreauthWithoutTls, in the cases above.
    EXPECT_EQ(seen.received, "a1 STATUS \"INBOX\" (UNSEEN)\r\na2 LOGOUT\r\n");
}

}  // namespace
