// The IMAP check and the news connection against a real Dovecot: unseen counts beside seen
// messages, TLS in both forms with the test's own CA, a refused password, news while idling,
// and the news connection cut by the server and made again.
#include "mail/imap_client.h"
#include "mail/imap_news.h"
#include "support/dovecot_server.h"
#include "support/news_record.h"
#include "support/test_certificates.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QTemporaryDir>

#include <optional>

namespace {

using namespace std::chrono_literals;

// Runs the IMAP client and the news connection against a TDovecotServer that each test starts for
// itself. A one-shot check goes through Server() and Check(), and its result is compared by count,
// or by cause and step. The news tests attach a TNewsRecord before Start() and wait on its
// counters with WaitFor, because idling, changes and drops arrive as events. The server's error()
// is asserted empty before a client connects, so a server that did not come up is not mistaken for
// a client failure.
const char ServerHost[] = "localhost";
const char Inbox[] = "INBOX";
// Generous: the news connection's latency is the benchmark's business, not the test's.
constexpr auto NewsLimit = 10s;

// Asks succeeded() first and reads count() or failure() to match, so an assertion can stream it
// without knowing the outcome.
std::string Described(const TMailCheckResult& result) {
    return result.succeeded() ? "count " + std::to_string(result.count())
                              : DescribeFailure(result.failure()).toStdString();
}

// With ca left empty the client is given no certificate of the test's own, which is what the
// refusing half of the TLS test relies on.
TMailServer Server(quint16 port, TMailSecurity security = TMailSecurity::None,
                   const QList<QSslCertificate>& ca = {}) {
    return {ServerHost, port, security, ca, TMailProtocol::Imap};
}

// A new client and a new password object serve each call, so nothing carries over from one check
// to the next.
TMailCheckResult Check(const TMailServer& server,
                       const QString& password = TDovecotServer::Password) {
    return TImapClient().CheckMailbox(server, Inbox, TDovecotServer::User, TMailAuth::Password,
                                      std::make_unique<TReadyPassword>(password));
}

TEST(ImapDovecot, CountsTheUnseenBesideTheSeen) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    struct TMailbox {
        int unseen;
        int seen;
    };
    // One server is refilled for each pair, so FillMailbox has to replace the old messages: {3, 0}
    // after {10000, 2000} must give 3, not 10003. {0, 5} tells an unseen count from a count of all
    // messages.
    for (const TMailbox mailbox :
         {TMailbox{0, 0}, TMailbox{0, 5}, TMailbox{3, 4}, TMailbox{10000, 2000}, TMailbox{3, 0}}) {
        ASSERT_TRUE(dovecot.FillMailbox(mailbox.unseen, mailbox.seen));
        const TMailCheckResult result = Check(Server(dovecot.imapPort()));
        ASSERT_TRUE(result.succeeded()) << Described(result);
        EXPECT_EQ(result.count(), mailbox.unseen) << mailbox.seen << " seen";
    }
}

TEST(ImapDovecot, WrongPasswordIsRefusedAtAuthenticate) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    // Held in a variable because the last check searches the failure's description for this same
    // text.
    const QString wrong = "not-the-Password";
    const TMailCheckResult result = Check(Server(dovecot.imapPort()), wrong);
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::Refused);
    EXPECT_EQ(result.failure().step, TImapStep::Authenticate);
    EXPECT_TRUE(LoginRefused(result.failure()));
    const QString described = DescribeFailure(result.failure());
    EXPECT_TRUE(described.contains("AUTHENTICATIONFAILED")) << described.toStdString();
    EXPECT_FALSE(described.contains(wrong));
}

TEST(ImapDovecot, StarttlsFailsWhenTheServerHasNoTls) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    // Without TLS this same server accepts the password, as the counting test shows, so the check
    // must fail here and not fall back to the plain connection.
    const TMailCheckResult result = Check(Server(dovecot.imapPort(), TMailSecurity::StartTls));
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.failure().cause, TMailFailureCause::StlsNotOffered) << Described(result);
    EXPECT_TRUE(DescribeFailure(result.failure()).contains("STARTTLS")) << Described(result);
}

// Each step of SetUp needs the one before it: the certificate files, then the server started with
// them, then its mailbox. A fatal assertion in SetUp keeps the test body from running on a
// half-made fixture.
class ImapDovecotTls : public testing::Test {
  protected:
    void SetUp() override {
        // The certificate is made for the name Server() connects by; one for another name would
        // fail the client's check of the peer.
        const QString made = MakeTestCertificates(FFolder.path(), ServerHost, FCertificates);
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        FDovecot.emplace(TDovecotTls{FCertificates.certificateFile, FCertificates.keyFile});
        ASSERT_TRUE(FDovecot->error().isEmpty()) << FDovecot->error().toStdString();
        ASSERT_TRUE(FDovecot->FillMailbox(3, 2));
        FCa = QSslCertificate::fromPath(FCertificates.caFile);
    }

    // STARTTLS begins on the plain port, so TLS from the first byte is the one case that needs the
    // other.
    quint16 Port(TMailSecurity security) const {
        return security == TMailSecurity::Tls ? FDovecot->imapsPort() : FDovecot->imapPort();
    }

    // Declared first and so destroyed last: the certificate and key files outlive the server that
    // was started with them.
    QTemporaryDir FFolder;
    TTestCertificates FCertificates;
    std::optional<TDovecotServer> FDovecot;
    QList<QSslCertificate> FCa;
};

TEST_F(ImapDovecotTls, CountsWithTheTestsOwnCaAndRefusesWithoutIt) {
    for (const TMailSecurity security : {TMailSecurity::StartTls, TMailSecurity::Tls}) {
        const TMailCheckResult trusted = Check(Server(Port(security), security, FCa));
        ASSERT_TRUE(trusted.succeeded()) << Described(trusted);
        EXPECT_EQ(trusted.count(), 3);

        const TMailCheckResult untrusted = Check(Server(Port(security), security));
        ASSERT_FALSE(untrusted.succeeded());
        EXPECT_EQ(untrusted.failure().cause, TMailFailureCause::CertificateRejected)
            << Described(untrusted);
        // Both forms stop at the handshake, which comes before any login.
        EXPECT_EQ(untrusted.failure().step, TSessionStep::Handshake);
    }
}

// The pause between connections starts at 100 ms and is capped at 400 ms, which keeps a
// reconnection well inside NewsLimit.
TImapNewsTimings QuickTimings() {
    TImapNewsTimings timings;
    timings.backOffStart = 100ms;
    timings.backOffCap = 400ms;
    return timings;
}

TEST_F(ImapDovecotTls, IdleSaysWhenAMessageIsDelivered) {
    TImapNews idle(
        Server(Port(TMailSecurity::Tls), TMailSecurity::Tls, FCa), Inbox, TDovecotServer::User,
        TMailAuth::Password,
        [] { return std::make_unique<TReadyPassword>(TDovecotServer::Password); }, QuickTimings());
    TNewsRecord record(idle);
    idle.Start();
    // A drop ends the wait as well, so a failed connection is reported at once with its cause
    // instead of after the full limit.
    ASSERT_TRUE(WaitFor([&] { return record.idling == 1 || !record.drops.isEmpty(); }, NewsLimit));
    ASSERT_TRUE(record.drops.isEmpty()) << DescribeFailure(record.drops[0]).toStdString();
    // The three unseen messages already in the mailbox are not news.
    EXPECT_EQ(record.changes, 0);

    ASSERT_TRUE(FDovecot->Deliver());
    EXPECT_TRUE(WaitFor([&] { return record.changes > 0; }, NewsLimit));
    idle.Stop();
    EXPECT_TRUE(record.drops.isEmpty());
}

TEST(ImapDovecotNews, CutByTheServerItConnectsAgain) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    TImapNews idle(
        Server(dovecot.imapPort()), Inbox, TDovecotServer::User, TMailAuth::Password,
        [] { return std::make_unique<TReadyPassword>(TDovecotServer::Password); }, QuickTimings());
    TNewsRecord record(idle);
    idle.Start();
    // The sessions are cut only once the client idles; an earlier cut would show another step than
    // Idle in the drop.
    ASSERT_TRUE(WaitFor([&] { return record.idling == 1; }, NewsLimit));

    ASSERT_TRUE(dovecot.KillImapSessions());
    // The count runs across connections, so 2 means that the second one has also reached its IDLE.
    ASSERT_TRUE(WaitFor([&] { return record.idling == 2; }, NewsLimit));
    ASSERT_EQ(record.drops.size(), 1);
    EXPECT_EQ(record.drops[0].cause, TMailFailureCause::ClosedByServer)
        << DescribeFailure(record.drops[0]).toStdString();
    EXPECT_EQ(record.drops[0].step, TImapStep::Idle);

    // The new connection hears of news as the first did.
    ASSERT_TRUE(dovecot.Deliver());
    EXPECT_TRUE(WaitFor([&] { return record.changes > 0; }, NewsLimit));
    idle.Stop();
}

TEST(ImapDovecotNews, RefusedLoginIsReportedAndNotTriedAgain) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    // Counts the calls of the password factory, which stand for the login attempts.
    int connections = 0;
    TImapNews idle(
        Server(dovecot.imapPort()), Inbox, TDovecotServer::User, TMailAuth::Password,
        [&] {
            ++connections;
            return std::make_unique<TReadyPassword>("not-the-Password");
        },
        QuickTimings());
    TNewsRecord record(idle);
    idle.Start();
    ASSERT_TRUE(WaitFor([&] { return record.gaveUp.has_value(); }, NewsLimit));
    EXPECT_TRUE(LoginRefused(*record.gaveUp)) << DescribeFailure(*record.gaveUp).toStdString();
    // Longer than a few back-offs: no second attempt comes.
    WaitFor([] { return false; }, 1s);
    // Retries would follow after 100, 200 and 400 ms, 700 ms in all, so the second waited leaves
    // room for the count to rise if the client tried again.
    EXPECT_EQ(connections, 1);
    // A refused login is told through gaveUp and not as a drop as well.
    EXPECT_TRUE(record.drops.isEmpty());
}

}  // namespace
