// The IMAP check and the news connection against a local Dovecot. The check, with 0, 100 and
// 10,000 unseen messages beside 100 seen ones, in plain IMAP and with TLS from the first byte:
// each round runs ftlcd --check-mail with an IMAP account, Python's imaplib and curl as whole
// processes, then the client (TImapClient) in process. The push: from a message renamed into new/
// to the news connection's MailboxChanged, plain and TLS. Each figure is a counter of the round;
// the report takes the median over the rounds.
#include "tls_dovecot.h"

#include "mail/imap_client.h"
#include "mail/imap_news.h"
#include "support/news_record.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int UnseenCounts[] = {0, 100, 10000};
constexpr int SeenBeside = 100;
// Dovecot indexes a maildir on the first sessions after it changed; those are not measured.
constexpr int WarmUpChecks = 2;
// A delivery the news connection has not heard of by then is a failed round.
constexpr std::chrono::milliseconds PushLimit{10000};
// After the news, for the rest of what the server says of the same delivery.
constexpr std::chrono::milliseconds SettleLimit{200};
constexpr char Inbox[] = "INBOX";

// The Dovecot and its CA.
class TImapBench : TTlsDovecot {
  public:
    using TTlsDovecot::CaFile;
    using TTlsDovecot::TimeCheckMail;

    QString Start() {
        if (QString error = StartDovecot(); !error.isEmpty()) return error;
        for (const TSecurityCase& security : Securities) {
            if (QString error = WriteCheckMailSettings(security, "[watch]\nprotocol=imap\n", "imap",
                                                       Port(security.security),
                                                       QByteArray("mailbox=") + Inbox + "\n");
                !error.isEmpty()) {
                return error;
            }
        }
        return {};
    }

    // Fills the mailbox when it holds another number of unseen messages.
    QString UseMailbox(int unseen) {
        if (unseen == FUnseen) return {};
        if (!FDovecot->FillMailbox(unseen, SeenBeside)) return "cannot fill the mailbox";
        FUnseen = unseen;
        for (const TSecurityCase& security : Securities) {
            for (int i = 0; i < WarmUpChecks; ++i) {
                const TMailCheckResult result = Check(security.security);
                if (!result.succeeded()) return DescribeFailure(result.failure());
            }
        }
        return {};
    }

    TMailCheckResult Check(TMailSecurity security) const {
        return TImapClient().CheckMailbox(
            Server(security), Inbox, TDovecotServer::User, TMailAuth::Password,
            std::make_unique<TReadyPassword>(TDovecotServer::Password));
    }

    TMailServer Server(TMailSecurity security) const {
        const bool tls = security == TMailSecurity::Tls;
        return {Host, Port(security), security, tls ? FCaCertificates : QList<QSslCertificate>{},
                TMailProtocol::Imap};
    }
    quint16 Port(TMailSecurity security) const {
        return security == TMailSecurity::Tls ? FDovecot->imapsPort() : FDovecot->imapPort();
    }
    TDovecotServer& dovecot() { return *FDovecot; }

  private:
    int FUnseen = -1;
};

TImapBench* Bench = nullptr;

std::string CheckRound(benchmark::State& state, const TSecurityCase& security, int unseen) {
    const bool tls = security.security == TMailSecurity::Tls;
    const std::string port = std::to_string(Bench->Port(security.security));
    const std::string user = TDovecotServer::User;
    const std::string password = TDovecotServer::Password;

    std::vector<std::string> imaplib = {"python3", IMAPLIB_CHECK, Host, port, user, password};
    // curl sends the custom command to the mailbox's URL and prints the untagged reply.
    std::vector<std::string> curl = {
        "curl",
        "--silent",
        "--show-error",
        "--request",
        "STATUS INBOX (UNSEEN)",
        "--user",
        user + ":" + password,
        std::string(tls ? "imaps://" : "imap://") + Host + ":" + port + "/INBOX"};
    if (tls) {
        imaplib.push_back(Bench->CaFile());
        curl.insert(curl.end() - 1, {"--cacert", Bench->CaFile()});
    }
    // Each way's output holds what it should print.
    const auto holding = [](const std::string& expected) {
        return
            [expected](const std::string& out) { return out.find(expected) != std::string::npos; };
    };
    const std::string count = std::to_string(unseen) + "\n";
    std::string problem = Bench->TimeCheckMail(security, holding(count), state);
    if (problem.empty()) problem = TimeProcess("imaplib", imaplib, holding(count), state);
    if (problem.empty()) {
        problem =
            TimeProcess("curl", curl, holding("(UNSEEN " + std::to_string(unseen) + ")"), state);
    }
    if (!problem.empty()) return problem;

    const auto from = Clock::now();
    const TMailCheckResult result = Bench->Check(security.security);
    const auto client = Clock::now() - from;
    if (!result.succeeded()) {
        return "the client: " + DescribeFailure(result.failure()).toStdString();
    }
    if (result.count() != unseen) return "the client counted " + std::to_string(result.count());
    state.counters["client_ns"] = Ns(client);
    state.SetIterationTime(std::chrono::duration<double>(client).count());
    return {};
}

void BM_ImapCheck(benchmark::State& state, const TSecurityCase& security, int unseen) {
    if (const QString error = Bench->UseMailbox(unseen); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (const std::string problem = CheckRound(state, security, unseen); !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
}

// One news connection for all rounds; each round delivers one message and times the news.
void BM_Push(benchmark::State& state, const TSecurityCase& security) {
    TImapNews idle(Bench->Server(security.security), Inbox, TDovecotServer::User,
                   TMailAuth::Password,
                   [] { return std::make_unique<TReadyPassword>(TDovecotServer::Password); });
    TNewsRecord record(idle);
    idle.Start();
    if (!WaitFor([&] { return record.idling > 0; }, PushLimit)) {
        state.SkipWithError("the news connection was not established");
        return;
    }
    for (auto _ : state) {
        const int before = record.changes;
        // The delivery writes a small file in tmp/ before its rename; that is part of the time.
        const auto from = Clock::now();
        if (!Bench->dovecot().Deliver()) {
            state.SkipWithError("cannot deliver");
            return;
        }
        if (!WaitFor([&] { return record.changes > before; }, PushLimit)) {
            state.SkipWithError("no MailboxChanged within the limit");
            return;
        }
        const auto latency = Clock::now() - from;
        state.counters["push_ns"] = Ns(latency);
        state.SetIterationTime(std::chrono::duration<double>(latency).count());
        // The server may say more of the same delivery (EXISTS, then RECENT).
        WaitFor([] { return false; }, SettleLimit);
    }
    idle.Stop();
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TImapBench bench;
    if (const QString error = bench.Start(); !error.isEmpty()) {
        std::fprintf(stderr, "imap benchmark: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    Bench = &bench;
    // The mailbox size outermost: the mailbox is filled once per size.
    for (const int unseen : UnseenCounts) {
        for (const TSecurityCase& security : Securities) {
            const std::string name =
                std::string("ImapCheck/") + security.name + "/" + std::to_string(unseen);
            RegisterRounds(name, BM_ImapCheck, security, unseen);
        }
    }
    for (const TSecurityCase& security : Securities) {
        const std::string name = std::string("ImapPush/") + security.name;
        RegisterRounds(name, BM_Push, security);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
