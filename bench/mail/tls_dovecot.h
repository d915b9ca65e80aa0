// What the mail benchmarks share: the Dovecot they run against, with TLS by a CA and a server
// certificate made for Host in a temporary folder, the two securities they measure, their
// rounds, and the timing of a whole-process way.
#pragma once

#include "mail/mail_server.h"
#include "support/dovecot_server.h"
#include "support/test_certificates.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The name the test certificate is for; every way looks it up.
inline constexpr char Host[] = "localhost";

struct TSecurityCase {
    const char* name;
    TMailSecurity security;
};
inline constexpr TSecurityCase Securities[] = {{"plain", TMailSecurity::None},
                                               {"tls", TMailSecurity::Tls}};

inline double Ns(std::chrono::nanoseconds duration) {
    return static_cast<double>(duration.count());
}

inline constexpr int Rounds = 9;

// A benchmark of Rounds rounds of one iteration, each timed by the round itself; the report
// takes their median.
template <class... TArguments>
void RegisterRounds(const std::string& name, TArguments&&... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), std::forward<TArguments>(arguments)...)
        ->Iterations(1)
        ->Repetitions(Rounds)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Whether a whole-process way printed what it should.
using TPrintedCheck = std::function<bool(const std::string& out)>;

// One whole-process way, run once: its time as the round's counter WAY_ns, or an error when it
// failed or printedRight refused what it printed.
std::string TimeProcess(const char* way, const std::vector<std::string>& argv,
                        const TPrintedCheck& printedRight, benchmark::State& state,
                        const std::vector<std::string>& extraEnv = {},
                        const std::vector<std::string>& unset = {});

class TTlsDovecot {
  protected:
    // The XDG_CONFIG_HOME under which ftlcd --check-mail finds its settings for this security.
    std::string ConfigHome(const TSecurityCase& security) const {
        return (FFolder.path() + "/config-" + security.name).toStdString();
    }
    // ftlcd --check-mail with this security's settings, timed as the way "ftlcd".
    std::string TimeCheckMail(const TSecurityCase& security, const TPrintedCheck& printedRight,
                              benchmark::State& state) const;
    std::string CaFile() const { return FCertificates.caFile.toStdString(); }
    // Makes the certificates and starts the server; empty, or why not.
    QString StartDovecot();
    // ftlcd's settings file under ConfigHome(security): head (the groups before the server's,
    // if any) and the server's group [group] with this port, the test user, the CA file with
    // TLS, and a password command that prints the test password from a file; empty, or why not.
    QString WriteCheckMailSettings(const TSecurityCase& security, const QByteArray& head,
                                   const QByteArray& group, quint16 port,
                                   const QByteArray& serverKeys = {});

    QTemporaryDir FFolder;
    TTestCertificates FCertificates;
    QList<QSslCertificate> FCaCertificates;
    std::unique_ptr<TDovecotServer> FDovecot;
};
