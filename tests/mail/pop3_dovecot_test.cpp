// The client against a real Dovecot: message counts, a refused login, and TLS in both forms
// with the certificate checks that must fail when the CA or the host name does not fit.
#include "mail/pop3_client.h"
#include "support/dovecot_server.h"
#include "support/recording_relay.h"
#include "support/test_certificates.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QTemporaryDir>

#include <optional>

namespace {

const TMailLogin Login = {TDovecotServer::User, TDovecotServer::Password};
// Both the host connected to and the name the server's certificate must carry.
const char ServerHost[] = "localhost";

// Says what came out, whichever way the check went, so a failed assertion shows the count or the
// cause.
std::string Described(const TMailCheckResult& result) {
    return result.succeeded() ? "count " + std::to_string(result.count())
                              : DescribeFailure(result.failure()).toStdString();
}

TEST(Pop3Dovecot, CountsWhatTheMaildropHolds) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    TPop3Client client;
    // One client serves all four checks, so nothing may carry over from one to the next. Going
    // back from 10000 to 3 would expose a count kept from before.
    for (const int count : {0, 3, 10000, 3}) {
        ASSERT_TRUE(dovecot.FillMaildrop(count));
        const TMailCheckResult result =
            client.CheckMailbox({ServerHost, dovecot.pop3Port(), TMailSecurity::None, {}}, Login);
        ASSERT_TRUE(result.succeeded()) << Described(result);
        EXPECT_EQ(result.count(), count);
    }
}

// The refusal must be reported at PASS, with the server's own words but without the password that
// was tried.
TEST(Pop3Dovecot, WrongPasswordIsRefusedWithTheServersText) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    // Unlike anything the server would say, so finding it in the failure's text can only mean that
    // the password was copied there.
    const QString wrong = "not-the-Password";
    const TMailCheckResult result = TPop3Client().CheckMailbox(
        {ServerHost, dovecot.pop3Port(), TMailSecurity::None, {}}, {Login.user, wrong});
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::Refused);
    EXPECT_EQ(result.failure().step, TPop3Step::Pass);
    const QString described = DescribeFailure(result.failure());
    EXPECT_TRUE(described.contains("[AUTH] Authentication failed.")) << described.toStdString();
    EXPECT_FALSE(described.contains(wrong));
}

// The login is a valid one, so a client that carried on without encryption would get its count and
// fail this test.
TEST(Pop3Dovecot, StarttlsFailsWhenTheServerHasNoTls) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    const TMailCheckResult result = TPop3Client().CheckMailbox(
        {ServerHost, dovecot.pop3Port(), TMailSecurity::StartTls, {}}, Login);
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::StlsNotOffered);
}

struct TTlsCase {
    const char* name;
    TMailSecurity security;
    // The names in the server's certificate; the client always asks for ServerHost.
    TCertificateNames certificateNames;
    // When false the client's list of CA certificates stays empty, and the issuer of the test
    // certificate is unknown to it.
    bool trustTestCa;
    // Without one, the check must count the messages.
    std::optional<TMailFailureCause> failure;
    // Part of the described failure.
    QString described = {};

    // GoogleTest finds this by the argument's type and prints the case's name instead of the
    // struct's raw bytes.
    friend void PrintTo(const TTlsCase& c, std::ostream* stream) { *stream << c.name; }
};

class TPop3DovecotTls : public testing::TestWithParam<TTlsCase> {};

TEST_P(TPop3DovecotTls, VerifiesTheServerCertificate) {
    const TTlsCase& tls = GetParam();
    // Declared before the server so that it is destroyed after it: the certificate and key files
    // stay in place for as long as Dovecot runs.
    QTemporaryDir folder;
    TTestCertificates certificates;
    // The result is an error text, empty when the files were made.
    const QString made = MakeTestCertificates(folder.path(), tls.certificateNames, certificates);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    TDovecotServer dovecot(TDovecotTls{certificates.certificateFile, certificates.keyFile});
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    ASSERT_TRUE(dovecot.FillMaildrop(3));

    // TLS from the first octet has a port of its own, while STARTTLS begins on the plain port and
    // is upgraded there.
    TMailServer server{
        ServerHost,
        tls.security == TMailSecurity::Tls ? dovecot.pop3sPort() : dovecot.pop3Port(),
        tls.security,
        {}};
    if (tls.trustTestCa) server.caCertificates = QSslCertificate::fromPath(certificates.caFile);
    const TMailCheckResult result = TPop3Client().CheckMailbox(server, Login);

    if (!tls.failure) {
        ASSERT_TRUE(result.succeeded()) << Described(result);
        EXPECT_EQ(result.count(), 3);
        return;
    }
    ASSERT_FALSE(result.succeeded());
    // The same cause is expected in both forms of TLS.
    EXPECT_EQ(result.failure().cause, *tls.failure) << Described(result);
    // The check must end in the handshake, before the login, so a server with the wrong
    // certificate is never given the password.
    EXPECT_EQ(result.failure().step, TSessionStep::Handshake);
    // A case that gives no text passes here whatever the failure says, as every string contains
    // the empty one.
    EXPECT_TRUE(DescribeFailure(result.failure()).contains(tls.described)) << Described(result);
}

// The common name comes first, then the alternative names with their type in front.
const TCertificateNames ForServerHost = {ServerHost, "DNS:localhost"};
const TCertificateNames ForAnotherHost = {"mail.example.org", "DNS:mail.example.org"};
// Only the alternative names count when there are any (RFC 6125 §6.4.4), so these three
// certificates are for mail.example.org, for 127.0.0.1 and for localhost.
const TCertificateNames CommonNameBesideAnotherDnsName = {ServerHost, "DNS:mail.example.org"};
// The client asks for the name localhost, so an entry for the address does not match, even though
// the name leads to that address.
const TCertificateNames CommonNameBesideAnIpAddress = {ServerHost, "IP:127.0.0.1"};
// The reverse of the two above: the common name is wrong, but the alternative name fits, so the
// check must succeed.
const TCertificateNames DnsNameBesideAnotherCommonName = {"mail.example.org", "DNS:localhost"};

// The case names become test names, so they must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Modes, TPop3DovecotTls,
    testing::Values(
        TTlsCase{"StarttlsWithCaFile", TMailSecurity::StartTls, ForServerHost, true, std::nullopt},
        TTlsCase{"TlsWithCaFile", TMailSecurity::Tls, ForServerHost, true, std::nullopt},
        TTlsCase{"TlsWithoutCaFile", TMailSecurity::Tls, ForServerHost, false,
                 TMailFailureCause::CertificateRejected},
        TTlsCase{"StarttlsWithoutCaFile", TMailSecurity::StartTls, ForServerHost, false,
                 TMailFailureCause::CertificateRejected},
        TTlsCase{"TlsForAnotherHost", TMailSecurity::Tls, ForAnotherHost, true,
                 TMailFailureCause::CertificateRejected},
        TTlsCase{"StarttlsForAnotherHost", TMailSecurity::StartTls, ForAnotherHost, true,
                 TMailFailureCause::CertificateRejected},
        TTlsCase{"TlsCommonNameBesideAnotherDnsName", TMailSecurity::Tls,
                 CommonNameBesideAnotherDnsName, true, TMailFailureCause::CertificateRejected,
                 "the certificate is for mail.example.org, not for localhost"},
        TTlsCase{"StarttlsCommonNameBesideAnotherDnsName", TMailSecurity::StartTls,
                 CommonNameBesideAnotherDnsName, true, TMailFailureCause::CertificateRejected,
                 "the certificate is for mail.example.org, not for localhost"},
        TTlsCase{"TlsCommonNameBesideAnIpAddress", TMailSecurity::Tls, CommonNameBesideAnIpAddress,
                 true, TMailFailureCause::CertificateRejected,
                 "the certificate is for 127.0.0.1, not for localhost"},
        TTlsCase{"TlsDnsNameBesideAnotherCommonName", TMailSecurity::Tls,
                 DnsNameBesideAnotherCommonName, true, std::nullopt}),
    [](const testing::TestParamInfo<TTlsCase>& info) { return info.param.name; });

// The control case without TLS shows that the capture would catch the password.
TEST(Pop3Dovecot, PasswordCrossesTheWireOnlyInsideTls) {
    // One server and one set of certificates serve all three modes. The relay listens on another
    // port than Dovecot, which does not disturb the TLS checks, because a certificate names hosts
    // and not ports.
    QTemporaryDir folder;
    TTestCertificates certificates;
    const QString made = MakeTestCertificates(folder.path(), ServerHost, certificates);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    TDovecotServer dovecot(TDovecotTls{certificates.certificateFile, certificates.keyFile});
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(certificates.caFile);

    for (const TMailSecurity security :
         {TMailSecurity::None, TMailSecurity::StartTls, TMailSecurity::Tls}) {
        // A new relay for each mode, so a capture holds one session only and the password from the
        // plain one cannot show up in the next.
        TRecordingRelay relay(security == TMailSecurity::Tls ? dovecot.pop3sPort()
                                                             : dovecot.pop3Port());
        const TMailCheckResult result =
            TPop3Client().CheckMailbox({ServerHost, relay.port(), security, ca}, Login);
        // Without a successful login, a capture that lacks the password would prove nothing.
        ASSERT_TRUE(result.succeeded()) << Described(result);
        const QByteArray capture = relay.Finish();
        // Checks both directions: the password must be found without TLS and must be missing with
        // it. The search works because PASS sends the password as it is, not encoded.
        EXPECT_EQ(capture.contains(TDovecotServer::Password), security == TMailSecurity::None)
            << int(security);
    }
}

}  // namespace
