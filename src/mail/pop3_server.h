// Where a mailbox is and how to log in to it.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QtGlobal>

enum class TMailSecurity {
    None,      // plain POP3, as the protocol began
    StartTls,  // STLS on the plain port; a server that does not offer it fails the check
    Tls,       // TLS from the first byte
};

inline constexpr quint16 Pop3Port = 110;
inline constexpr quint16 Pop3sPort = 995;

inline quint16 DefaultPort(TMailSecurity security) {
    return security == TMailSecurity::Tls ? Pop3sPort : Pop3Port;
}

struct TPop3Server {
    QString host;
    quint16 port = Pop3Port;
    TMailSecurity security = TMailSecurity::None;
    // Trusted besides the system's CA store, e.g. a home server's own CA.
    QList<QSslCertificate> caCertificates;
};

struct TPop3Login {
    QString user;
    QString password;
};
