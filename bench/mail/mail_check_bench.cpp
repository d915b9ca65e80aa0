// One mailbox check against a local Dovecot holding 0, 100 and 10,000 messages, in plain POP3
// and with TLS from the first byte. Each round runs every way once, in turn: ftlcd --check-mail,
// Python's poplib and curl as whole processes; in process, the client (TPop3Client) and a raw
// blocking session, whose STAT alone is the server's own time for it. Each way's time is a
// counter of the round; the report takes the median over the rounds.
#include "raw_pop3_session.h"
#include "tls_dovecot.h"

#include "mail/pop3_client.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int MailboxSizes[] = {0, 100, 10000};
// Dovecot indexes a maildir on the first sessions after it changed; those are not measured.
constexpr int WarmUpChecks = 2;
// The Dovecot, its CA, and a settings folder for ftlcd per security.
class TMailBench : TTlsDovecot {
  public:
    using TTlsDovecot::CaFile;
    using TTlsDovecot::TimeCheckMail;

    QString Start() {
        if (QString error = StartDovecot(); !error.isEmpty()) return error;
        for (const TSecurityCase& security : Securities) {
            if (QString error =
                    WriteCheckMailSettings(security, {}, "pop3", Port(security.security));
                !error.isEmpty()) {
                return error;
            }
        }
        return {};
    }

    // Fills the maildrop when it holds another number of messages.
    QString UseMailbox(int size) {
        if (size == FSize) return {};
        if (!FDovecot->FillMaildrop(size)) return "cannot fill the maildrop";
        FSize = size;
        for (const TSecurityCase& security : Securities) {
            for (int i = 0; i < WarmUpChecks; ++i) {
                const TMailCheckResult result = TPop3Client().CheckMailbox(
                    Server(security.security), {TDovecotServer::User, TDovecotServer::Password});
                if (!result.succeeded()) return DescribeFailure(result.failure());
            }
        }
        return {};
    }

    TMailServer Server(TMailSecurity security) const {
        return {Host, Port(security), security,
                security == TMailSecurity::Tls ? FCaCertificates : QList<QSslCertificate>{}};
    }

    quint16 Port(TMailSecurity security) const {
        return security == TMailSecurity::Tls ? FDovecot->pop3sPort() : FDovecot->pop3Port();
    }

  private:
    int FSize = -1;
};

TMailBench* Bench = nullptr;

std::string Round(benchmark::State& state, const TSecurityCase& security, int size) {
    const bool tls = security.security == TMailSecurity::Tls;
    const std::string port = std::to_string(Bench->Port(security.security));
    const TMailLogin login{TDovecotServer::User, TDovecotServer::Password};

    std::vector<std::string> poplib = {"python3",
                                       POPLIB_CHECK,
                                       Host,
                                       port,
                                       login.user.toStdString(),
                                       login.password.toStdString()};
    // curl sends the custom command and, told there is no body, takes its one-line reply.
    std::vector<std::string> curl = {
        "curl",
        "--silent",
        "--show-error",
        "--request",
        "STAT",
        "--head",
        "--user",
        (login.user + ":" + login.password).toStdString(),
        std::string(tls ? "pop3s://" : "pop3://") + Host + ":" + port + "/"};
    if (tls) {
        poplib.push_back(Bench->CaFile());
        curl.insert(curl.end() - 1, {"--cacert", Bench->CaFile()});
    }
    const auto countPrinted = [size](const std::string& out) {
        return out == std::to_string(size) + "\n";
    };
    std::string problem = Bench->TimeCheckMail(security, countPrinted, state);
    if (problem.empty()) problem = TimeProcess("poplib", poplib, countPrinted, state);
    // curl prints the server's reply line, not the count alone.
    if (problem.empty()) {
        problem = TimeProcess(
            "curl", curl, [](const std::string&) { return true; }, state);
    }
    if (!problem.empty()) return problem;

    const TMailServer server = Bench->Server(security.security);
    const auto from = Clock::now();
    const TMailCheckResult result = TPop3Client().CheckMailbox(server, login);
    const auto client = Clock::now() - from;
    if (!result.succeeded())
        return "the client: " + DescribeFailure(result.failure()).toStdString();
    if (result.count() != size) return "the client counted " + std::to_string(result.count());
    state.counters["client_ns"] = Ns(client);

    const std::optional<TRawPop3Check> raw = RawPop3Check(server, login);
    if (!raw) return "the raw session failed";
    if (raw->count != size) return "the raw session counted " + std::to_string(raw->count);
    state.counters["raw_session_ns"] = Ns(raw->session);
    state.counters["server_stat_ns"] = Ns(raw->stat);
    state.SetIterationTime(std::chrono::duration<double>(client).count());
    return {};
}

void BM_MailCheck(benchmark::State& state, const TSecurityCase& security, int size) {
    if (const QString error = Bench->UseMailbox(size); !error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (const std::string problem = Round(state, security, size); !problem.empty()) {
            state.SkipWithError(problem.c_str());
            return;
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TMailBench bench;
    if (const QString error = bench.Start(); !error.isEmpty()) {
        std::fprintf(stderr, "mail benchmark: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    Bench = &bench;
    // The mailbox size outermost: the maildrop is filled once per size.
    for (const int size : MailboxSizes) {
        for (const TSecurityCase& security : Securities) {
            const std::string name =
                std::string("MailCheck/") + security.name + "/" + std::to_string(size);
            RegisterRounds(name, BM_MailCheck, security, size);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
