// What a failure advises the user to mend, before the library's or the server's own words: TLS
// and port mix-ups against a real Dovecot with TLS and against servers that show what Dovecot
// cannot (a TLS record for a greeting, silence on the TLS port), and a refused password by
// where it came from, through the account as the window and --check-mail use it.
#include "mail/imap_client.h"
#include "mail/mail_account.h"
#include "mail/pop3_client.h"
#include "support/dovecot_server.h"
#include "support/password_file.h"
#include "support/scripted_server.h"
#include "support/test_certificates.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;

const char ServerHost[] = "localhost";

// Short, so that a greeting that never comes is given up on soon.
constexpr TMailTimeouts QuickTimeouts{2s, 3s};

// timeouts: the usual ones where an answer comes, lest a loaded machine's slow TLS handshake
// end the check before it has failed as the case wants.
TMailCheckResult CheckMailbox(const TMailServer& server, const QString& password,
                              TMailTimeouts timeouts = QuickTimeouts) {
    auto source = std::make_unique<TReadyPassword>(password);
    if (server.protocol == TMailProtocol::Imap) {
        TImapClient client;
        client.SetTimeouts(timeouts);
        return client.CheckMailbox(server, "INBOX", TDovecotServer::User, TMailAuth::Password,
                                   std::move(source));
    }
    TPop3Client client;
    client.SetTimeouts(timeouts);
    return client.CheckMailbox(server, TDovecotServer::User, std::move(source));
}

std::string Described(const TMailCheckResult& result) {
    return result.succeeded() ? "succeeded" : DescribeFailure(result.failure()).toStdString();
}

// Which of Dovecot's listeners the client dials, and with which CA file.
enum class TPort { Plain, Tls };
enum class TCaFile { None, TheServersCa, AnotherCa };

struct TTlsAdviceCase {
    const char* name;
    TMailProtocol protocol;
    TMailSecurity security;
    TPort port;
    TCaFile caFile;
    TMailFailureCause cause;
    TMailAdvice advice;
    // The whole description begins with this: the advice, then the cause's own words.
    QString begins;

    friend void PrintTo(const TTlsAdviceCase& c, std::ostream* stream) { *stream << c.name; }
};

class TTlsAdvice : public testing::TestWithParam<TTlsAdviceCase> {
  protected:
    static void SetUpTestSuite() {
        FFolder = std::make_unique<QTemporaryDir>();
        FCertificates = std::make_unique<TTestCertificates>();
        FOther = std::make_unique<TTestCertificates>();
        const QString made = MakeTestCertificates(FFolder->path(), ServerHost, *FCertificates);
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        const QString other = FFolder->path() + "/other";
        ASSERT_TRUE(QDir().mkpath(other));
        const QString otherMade = MakeTestCertificates(other, ServerHost, *FOther);
        ASSERT_TRUE(otherMade.isEmpty()) << otherMade.toStdString();
        FDovecot = std::make_unique<TDovecotServer>(
            TDovecotTls{FCertificates->certificateFile, FCertificates->keyFile});
    }
    static void TearDownTestSuite() {
        FDovecot.reset();
        FOther.reset();
        FCertificates.reset();
        FFolder.reset();
    }

    static inline std::unique_ptr<QTemporaryDir> FFolder;
    static inline std::unique_ptr<TTestCertificates> FCertificates;
    // Another CA, which did not issue the server's certificate.
    static inline std::unique_ptr<TTestCertificates> FOther;
    static inline std::unique_ptr<TDovecotServer> FDovecot;
};

TEST_P(TTlsAdvice, NamesTheLikelyMendBeforeTheLibrarysWords) {
    const TTlsAdviceCase& c = GetParam();
    ASSERT_TRUE(FDovecot->error().isEmpty()) << FDovecot->error().toStdString();
    const bool imap = c.protocol == TMailProtocol::Imap;
    TMailServer server{ServerHost, 0, c.security, {}, c.protocol};
    if (c.port == TPort::Tls) {
        server.port = imap ? FDovecot->imapsPort() : FDovecot->pop3sPort();
    } else {
        server.port = imap ? FDovecot->imapPort() : FDovecot->pop3Port();
    }
    if (c.caFile == TCaFile::TheServersCa)
        server.caCertificates = QSslCertificate::fromPath(FCertificates->caFile);
    if (c.caFile == TCaFile::AnotherCa)
        server.caCertificates = QSslCertificate::fromPath(FOther->caFile);

    const bool silence = c.cause == TMailFailureCause::ExchangeTimedOut;
    const TMailCheckResult result =
        CheckMailbox(server, TDovecotServer::Password, silence ? QuickTimeouts : TMailTimeouts{});
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, c.cause) << Described(result);
    EXPECT_EQ(result.failure().advice, c.advice) << Described(result);
    EXPECT_TRUE(DescribeFailure(result.failure()).startsWith(c.begins)) << Described(result);
}

const QString NoIssuer =
    "for a server with a private CA, name the CA's certificate in ca_file "
    "(Ustawienia poczty has a field for it); server certificate rejected: ";
const QString NotCaFilesIssuer =
    "the certificate's issuer is neither the CA in ca_file nor one "
    "the system trusts; server certificate rejected: ";
const QString PlainPort = "the server does not speak TLS on this port: use starttls or port ";

INSTANTIATE_TEST_SUITE_P(
    Dovecot, TTlsAdvice,
    testing::Values(
        TTlsAdviceCase{"Pop3TlsWithoutCaFile", TMailProtocol::Pop3, TMailSecurity::Tls, TPort::Tls,
                       TCaFile::None, TMailFailureCause::CertificateRejected,
                       TMailAdvice::NameCaFile, NoIssuer},
        TTlsAdviceCase{"ImapStarttlsWithoutCaFile", TMailProtocol::Imap, TMailSecurity::StartTls,
                       TPort::Plain, TCaFile::None, TMailFailureCause::CertificateRejected,
                       TMailAdvice::NameCaFile, NoIssuer},
        TTlsAdviceCase{"ImapTlsWithAnotherCaFile", TMailProtocol::Imap, TMailSecurity::Tls,
                       TPort::Tls, TCaFile::AnotherCa, TMailFailureCause::CertificateRejected,
                       TMailAdvice::IssuerNotInCaFile, NotCaFilesIssuer},
        TTlsAdviceCase{"Pop3TlsOnThePlainPort", TMailProtocol::Pop3, TMailSecurity::Tls,
                       TPort::Plain, TCaFile::TheServersCa, TMailFailureCause::TlsFailed,
                       TMailAdvice::PlainPop3Port, PlainPort + "995; TLS handshake failed: "},
        TTlsAdviceCase{"ImapTlsOnThePlainPort", TMailProtocol::Imap, TMailSecurity::Tls,
                       TPort::Plain, TCaFile::TheServersCa, TMailFailureCause::TlsFailed,
                       TMailAdvice::PlainImapPort, PlainPort + "993; TLS handshake failed: "},
        // Dovecot's TLS port is not 995, so silence there is only a time-out.
        TTlsAdviceCase{"Pop3PlainOnATlsListenerElsewhere", TMailProtocol::Pop3, TMailSecurity::None,
                       TPort::Tls, TCaFile::None, TMailFailureCause::ExchangeTimedOut,
                       TMailAdvice::None,
                       "time-out: the exchange took over 3 s, waiting for the greeting"}),
    [](const testing::TestParamInfo<TTlsAdviceCase>& info) { return info.param.name; });

const QString ExpectsTls = "this port expects TLS from the first byte: set security to tls; ";

// A TLS alert record where the greeting belongs, as a TLS server sends one to a client that
// speaks plain text: whatever the protocol, and with STLS or STARTTLS still to come.
TEST(TlsRecordForAGreeting, AsksForTls) {
    for (const TMailProtocol protocol : {TMailProtocol::Pop3, TMailProtocol::Imap}) {
        for (const TMailSecurity security : {TMailSecurity::None, TMailSecurity::StartTls}) {
            TScriptedServer alert({Say(QByteArray::fromHex("1503030002022f"))});
            const TMailCheckResult result = CheckMailbox(
                {"127.0.0.1", alert.port(), security, {}, protocol}, TDovecotServer::Password);
            ASSERT_FALSE(result.succeeded());
            EXPECT_EQ(result.failure().step, TSessionStep::Greeting) << Described(result);
            EXPECT_EQ(DescribeFailure(result.failure()),
                      ExpectsTls + "malformed greeting: a TLS record, not text");
        }
    }
}

// No greeting at all on 995 or 993: the server waits for the client's TLS handshake. The port
// is taken on an address of the loopback net of its own, which needs the right to bind it.
TEST(SilenceOnTheTlsPort, AsksForTls) {
    for (const TMailProtocol protocol : {TMailProtocol::Pop3, TMailProtocol::Imap}) {
        const quint16 port = DefaultPort(protocol, TMailSecurity::Tls);
        const QHostAddress address("127.31.41.59");
        QTcpServer silent;
        if (!silent.listen(address, port))
            GTEST_SKIP() << "cannot listen on port " << port << ": "
                         << silent.errorString().toStdString();
        const TMailCheckResult result =
            CheckMailbox({address.toString(), port, TMailSecurity::None, {}, protocol},
                         TDovecotServer::Password);
        ASSERT_FALSE(result.succeeded());
        EXPECT_EQ(result.failure().cause, TMailFailureCause::ExchangeTimedOut);
        EXPECT_EQ(DescribeFailure(result.failure()),
                  ExpectsTls + "time-out: the exchange took over 3 s, waiting for the greeting");
    }
}

// The account on a settings file of its own, against Dovecot.
class TRefusedPasswordAdvice : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDovecot.error().isEmpty()) << FDovecot.error().toStdString();
    }

    // The settings for POP3, with the password printed by a command, or none.
    void WriteSettings(const QByteArray& printed) {
        QByteArray command;
        if (!printed.isEmpty()) {
            const TPasswordFile secretFile(FFolder.filePath("secret"));
            ASSERT_TRUE(secretFile.Write(printed + "\n"));
            command = "password_command=\"" + secretFile.Command() + "\"\n";
        }
        QFile settings(FAccount.SettingsPath());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[pop3]\nhost=127.0.0.1\nport=" + QByteArray::number(FDovecot.pop3Port()) +
                       "\nuser=" + TDovecotServer::User + "\n" + command);
    }

    static QString Told(const TAccountCheck& check) {
        return check.result.succeeded() ? "succeeded" : DescribeFailure(check.result.failure());
    }

    TDovecotServer FDovecot;
    QTemporaryDir FFolder;
    TMailAccount FAccount{FFolder.filePath("ftlcd.conf")};
};

TEST_F(TRefusedPasswordAdvice, CommandsPasswordSaysToMendTheCommand) {
    WriteSettings("wrong");
    EXPECT_EQ(Told(FAccount.Check()),
              "mend password_command (what it prints); PASS refused by the server: [AUTH] "
              "Authentication failed.");
    EXPECT_EQ(Told(FAccount.Check()),
              "the server refused this password: mend password_command (what it prints)");
}

// A typed password is asked for again: its first refusal has only the server's words.
TEST_F(TRefusedPasswordAdvice, TypedPasswordSaysToEnterItAgain) {
    WriteSettings({});
    ASSERT_TRUE(FAccount.ReadSettings().settings);
    const TMailSettings settings = FAccount.Settings();
    EXPECT_EQ(Told(FAccount.Check(settings, QString("wrong"))),
              "PASS refused by the server: [AUTH] Authentication failed.");
    EXPECT_EQ(Told(FAccount.Check(settings, QString("wrong"))),
              "the server refused this password: enter it again in Ustawienia poczty");
}

}  // namespace
