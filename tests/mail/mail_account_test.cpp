// The account as the window and --check-mail use it, against a real Dovecot through a settings
// file: IMAP's unseen count, an access token over IMAP and over POP3 (a forged one refused with
// the server's reason, never shown), and a refused password that reaches the server once; against
// scripted servers: every refused password kept, one refused for now sent again; and how a check
// is told.
#include "mail/mail_account.h"

#include "support/dovecot_server.h"
#include "support/password_file.h"
#include "support/recording_relay.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"
#include "support/test_jwt.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace {

using namespace std::chrono_literals;

using scripted::Then;
using scripted::UpToTheLogin;

// The fixture's Dovecot gets this key to check tokens with. HS256 is symmetric, so the same bytes
// sign a good token in the tests, and a token signed with any other bytes is the forged one.
const QByteArray IssuerKey = "the issuer's shared HS256 key, 32+ octets";

// The port is left alone here, and the table of told checks expects 110 in a POP3 failure, so it
// rests on the server's default.
TMailSettings Settings(TMailProtocol protocol, TMailAuth auth) {
    TMailSettings settings;
    settings.server.host = "127.0.0.1";
    settings.server.protocol = protocol;
    settings.user = "alice";
    settings.auth = auth;
    return settings;
}

std::string Told(const TAccountCheck& check) {
    return DescribeCheck(check, TCheckReader::Watch).toStdString();
}

// The account on a settings file of its own, with a password command that prints a secret.
class TAccountFiles : public testing::Test {
  protected:
    // The settings file for the protocol's group on port, the secret printed by a command.
    void WriteSettings(const char* protocol, quint16 port, const QByteArray& secret,
                       const char* auth = "password") {
        const TPasswordFile secretFile(FFolder.filePath("secret"));
        ASSERT_TRUE(secretFile.Write(secret + "\n"));
        QFile settings(FAccount.SettingsPath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write(QByteArray("[watch]\nprotocol=") + protocol + "\n[" + protocol +
                       "]\nhost=127.0.0.1\nport=" + QByteArray::number(port) +
                       "\nuser=" + TDovecotServer::User + "\nauth=" + auth +
                       "\npassword_command=\"" + secretFile.Command() + "\"\n");
    }

    QTemporaryDir FFolder;
    TMailAccount FAccount{FFolder.filePath("ftlcd.conf")};
};

class TMailAccountDovecot : public TAccountFiles {
  protected:
    // A fatal failure here keeps the test body from running. The mailbox gets 3 unseen messages
    // and 2 others, which is where the 3 over IMAP and the 5 over POP3 come from.
    void SetUp() override {
        ASSERT_TRUE(FDovecot.error().isEmpty()) << FDovecot.error().toStdString();
        ASSERT_TRUE(FDovecot.FillMailbox(3, 2));
    }

    // The times run from a minute ago to an hour ahead, so a good token is current throughout the
    // test. Only the key varies between callers: a forged token makes the same kind of claims and
    // differs in what signed it.
    static QByteArray Token(const QByteArray& key) {
        const auto now = std::chrono::seconds(QDateTime::currentSecsSinceEpoch());
        return SignedJwt(TokenClaims(TDovecotServer::User, now - 60s, now + 1h), key);
    }

    TDovecotServer FDovecot{std::nullopt, TDovecotOAuth2{IssuerKey}};
};

// POP3 has no notion of a seen message, so it counts the whole mailbox, 3 + 2 = 5, where IMAP
// counts the 3 unseen.
TEST_F(TMailAccountDovecot, CountsWhatTheProtocolCounts) {
    WriteSettings("imap", FDovecot.imapPort(), TDovecotServer::Password);
    EXPECT_EQ(Told(FAccount.Check()), "3 unseen messages");
    WriteSettings("pop3", FDovecot.pop3Port(), TDovecotServer::Password);
    EXPECT_EQ(Told(FAccount.Check()), "5 messages");
}

TEST_F(TMailAccountDovecot, TakesAnAccessTokenOverEitherProtocolAndTellsARefusal) {
    const QByteArray forged = Token("a key the server has never seen, 32+ octets");
    for (const auto& [protocol, port, counted, refused] :
         {std::tuple{"imap", FDovecot.imapPort(), "3 unseen messages",
                     "AUTHENTICATE refused by the server: invalid_token"},
          std::tuple{"pop3", FDovecot.pop3Port(), "5 messages",
                     "AUTH refused by the server: invalid_token"}}) {
        WriteSettings(protocol, port, Token(IssuerKey), "oauth2");
        EXPECT_EQ(Told(FAccount.Check()), counted) << protocol;
        WriteSettings(protocol, port, forged, "oauth2");
        const std::string told = Told(FAccount.Check());
        // Searched for, not compared whole, since the refusal is only a part of what is told.
        EXPECT_NE(told.find(refused), std::string::npos) << told;
        EXPECT_EQ(told.find(forged.toStdString()), std::string::npos) << told;
    }
}

// A password longer than POP3's PASS takes: IMAP, which takes it, logs in with it; POP3 refuses it
// as the command prints it, before any server is asked.
TEST_F(TMailAccountDovecot, PasswordTooLongForPassLogsInOverImapOnly) {
    const QByteArray password = QByteArray(992, 'p') + "-Pa55-w0";
    ASSERT_EQ(password.size(), 1000);
    ASSERT_TRUE(FDovecot.SetPassword(password));
    WriteSettings("imap", FDovecot.imapPort(), password);
    EXPECT_EQ(Told(FAccount.Check()), "3 unseen messages");
    WriteSettings("pop3", FDovecot.pop3Port(), password);
    EXPECT_EQ(Told(FAccount.Check()),
              "failed: password_command printed a first line longer than 248 octets");
}

// The second check does not connect: the relay takes one connection only, so a connection
// would fail as refused, not with the refusal remembered.
TEST_F(TMailAccountDovecot, RefusedPasswordReachesTheServerOnce) {
    // Both rounds share one account, so what it remembers of the IMAP refusal must not stop the
    // POP3 check.
    for (const auto& [protocol, port] :
         {std::pair{"imap", FDovecot.imapPort()}, std::pair{"pop3", FDovecot.pop3Port()}}) {
        TRecordingRelay relay(port);
        WriteSettings(protocol, relay.port(), "mistyped");
        const TAccountCheck first = FAccount.Check();
        ASSERT_FALSE(first.result.succeeded()) << protocol;
        // The relay passes the login on to the real server, so this first failure has to be the
        // server's own refusal and not a lost connection.
        EXPECT_TRUE(LoginRefused(first.result.failure())) << Told(first);
        relay.Finish();

        // Nothing in the settings or the secret has changed since the first check, so the refusal
        // remembered still applies.
        const TAccountCheck second = FAccount.Check();
        ASSERT_FALSE(second.result.succeeded()) << protocol;
        EXPECT_EQ(second.result.failure().cause, TMailFailureCause::RefusedBefore) << Told(second);

        // Mended in the password command: tried, and counted.
        WriteSettings(protocol, port, TDovecotServer::Password);
        EXPECT_TRUE(FAccount.Check().result.succeeded()) << protocol;
    }
}

// A POP3 server that refuses the password, blaming it.
TServerScript PasswordRefused() {
    return Then(UpToTheLogin(TMailProtocol::Pop3, TMailAuth::Password),
                {Say("-ERR [AUTH] Authentication failed.\r\n")});
}

using TMailAccountScripted = TAccountFiles;

// Each password the server refused stays refused: the one refused before the last is not sent
// again either. The server takes two connections: a third would fail as refused.
TEST_F(TMailAccountScripted, EveryRefusedPasswordStaysRefused) {
    TScriptedServer server({PasswordRefused(), PasswordRefused()});
    for (const char* password : {"keyring-old", "typed-wrong"}) {
        WriteSettings("pop3", server.port(), password);
        const TAccountCheck check = FAccount.Check();
        ASSERT_FALSE(check.result.succeeded());
        EXPECT_TRUE(LoginRefused(check.result.failure())) << Told(check);
    }
    for (const char* password : {"keyring-old", "typed-wrong"}) {
        WriteSettings("pop3", server.port(), password);
        const TAccountCheck check = FAccount.Check();
        ASSERT_FALSE(check.result.succeeded());
        EXPECT_EQ(check.result.failure().cause, TMailFailureCause::RefusedBefore)
            << password << ": " << Told(check);
    }
    EXPECT_EQ(server.Finish().received,
              "USER alice\r\nPASS keyring-old\r\nUSER alice\r\nPASS typed-wrong\r\n");
}

// Another session holds the mailbox, or the server has no room for one more: the check fails
// telling so, and the next one sends the same password and counts.
TEST_F(TMailAccountScripted, PasswordRefusedForNowIsSentAgain) {
    for (const auto& [protocol, name, busy, accepted, told] : {
             std::tuple{TMailProtocol::Pop3, "pop3",
                        "-ERR [IN-USE] Mailbox locked by another session\r\n",
                        std::vector{Say("+OK logged in\r\n"), Hear(), Say("+OK 4 400\r\n"), Hear(),
                                    Say("+OK bye\r\n")},
                        "4 messages"},
             std::tuple{TMailProtocol::Imap, "imap", "a1 NO [UNAVAILABLE] Too many connections\r\n",
                        std::vector{Say("a1 OK\r\n"), Hear(),
                                    Say("* STATUS INBOX (UNSEEN 4)\r\na2 OK\r\n"), Hear(),
                                    Say("a3 OK\r\n")},
                        "4 unseen messages"},
         }) {
        const TServerScript login = UpToTheLogin(protocol, TMailAuth::Password);
        TScriptedServer server({Then(login, {Say(busy)}), Then(login, accepted)});
        WriteSettings(name, server.port(), scripted::Password.toUtf8());
        const TAccountCheck refused = FAccount.Check();
        ASSERT_FALSE(refused.result.succeeded()) << name;
        EXPECT_EQ(refused.result.failure().cause, TMailFailureCause::ServerBusy) << Told(refused);
        EXPECT_NE(Told(refused).find("failed: the server is busy, try again later: ["),
                  std::string::npos)
            << Told(refused);
        EXPECT_EQ(Told(FAccount.Check()), told) << name;
        server.Finish();
    }
}

// A source that gives a new wrong password each time is held in a bounded memory: the oldest
// hash makes room for the newest.
TEST(TRefusedPasswords, DropsTheOldestWhenFull) {
    TRefusedPasswords refused;
    const QString account = "0:alice@mail.example:110";
    QList<QByteArray> hashes;
    for (int i = 0; i <= TRefusedPasswords::MaxPerAccount; ++i) {
        hashes << refused.Hash(account, "wrong-" + QString::number(i));
        refused.Record(account, hashes.back());
    }
    EXPECT_FALSE(refused.Holds(account, hashes.front()));
    for (const QByteArray& hash : hashes.sliced(1)) EXPECT_TRUE(refused.Holds(account, hash));
    EXPECT_FALSE(refused.Holds("0:bob@mail.example:110", hashes.back()));
}

TEST(TMailAccount, CheckIsToldWithItsCountOrItsServer) {
    struct TCase {
        TMailProtocol protocol;
        TCheckReader reader;
        TMailCheckResult result;
        QString told;
    };
    const TMailFailure refused{TMailFailureCause::ConnectionRefused, TSessionStep::Connect, {}};
    const TMailFailure noPassword{TMailFailureCause::PasswordUnavailable, TSessionStep::Password,
                                  "password_command failed with exit status 1"};
    using enum TCheckReader;
    using enum TMailProtocol;
    for (const TCase& c : {
             TCase{Pop3, Watch, TMailCheckResult::Count(3), "3 messages"},
             TCase{Pop3, Watch, TMailCheckResult::Count(1), "1 message"},
             TCase{Pop3, Watch, TMailCheckResult::Count(0), "0 messages"},
             TCase{Imap, Watch, TMailCheckResult::Count(3), "3 unseen messages"},
             TCase{Imap, Watch, TMailCheckResult::Count(1), "1 unseen message"},
             TCase{Pop3, Watch, TMailCheckResult::Failed(refused),
                   "failed: connection refused (127.0.0.1:110)"},
             TCase{Pop3, Watch, TMailCheckResult::Failed(noPassword),
                   "failed: password_command failed with exit status 1"},
             TCase{Imap, Command, TMailCheckResult::Count(1), "1"},
             TCase{Pop3, Command, TMailCheckResult::Failed(refused),
                   "127.0.0.1:110: connection refused"},
             TCase{Pop3, Command, TMailCheckResult::Failed(noPassword),
                   "password_command failed with exit status 1"},
             TCase{Imap, Dialog, TMailCheckResult::Count(1), "Wiadomości w skrzynce: 1"},
             TCase{Pop3, Dialog, TMailCheckResult::Failed(refused), "Błąd: connection refused"},
             TCase{Pop3, Dialog, TMailCheckResult::Failed(noPassword),
                   "Brak hasła: password_command failed with exit status 1"},
         }) {
        EXPECT_EQ(
            DescribeCheck({c.result, Settings(c.protocol, TMailAuth::Password).server}, c.reader),
            c.told);
    }
}

}  // namespace
