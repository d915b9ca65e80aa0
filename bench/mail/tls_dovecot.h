// What both mail benchmarks share: the Dovecot they run against, with TLS by a CA and a server
// certificate made for Host in a temporary folder, and the two securities they measure.
#pragma once

#include "mail/mail_server.h"
#include "support/dovecot_server.h"
#include "support/test_certificates.h"

#include <QList>
#include <QSslCertificate>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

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

class TTlsDovecot {
  protected:
    // Makes the certificates and starts the server; empty, or why not.
    QString StartDovecot();

    QTemporaryDir FFolder;
    TTestCertificates FCertificates;
    QList<QSslCertificate> FCaCertificates;
    std::unique_ptr<TDovecotServer> FDovecot;
};
