// Where a mailbox is and how to log in to it.
#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QtGlobal>

enum class TMailProtocol {
    Pop3,  // the message count of the maildrop (STAT)
    Imap,  // the unseen messages of one mailbox (STATUS ... (UNSEEN))
};

enum class TMailSecurity {
    None,      // plain text, as the protocols began
    StartTls,  // STLS or STARTTLS on the plain port; a server that does not offer it fails the
               // check
    Tls,       // TLS from the first byte
};

// What the password source prints: a password, or an OAuth2 access token that is sent with SASL
// OAUTHBEARER or XOAUTH2.
enum class TMailAuth { Password, OAuth2 };

inline constexpr quint16 Pop3Port = 110;
inline constexpr quint16 Pop3sPort = 995;
inline constexpr quint16 ImapPort = 143;
inline constexpr quint16 ImapsPort = 993;

inline quint16 DefaultPort(TMailProtocol protocol, TMailSecurity security) {
    const bool tls = security == TMailSecurity::Tls;
    if (protocol == TMailProtocol::Imap) return tls ? ImapsPort : ImapPort;
    return tls ? Pop3sPort : Pop3Port;
}

struct TMailServer {
    QString host;
    quint16 port = Pop3Port;
    TMailSecurity security = TMailSecurity::None;
    // Trusted besides the system's CA store, e.g. a home server's own CA.
    QList<QSslCertificate> caCertificates;
    TMailProtocol protocol = TMailProtocol::Pop3;

    friend bool operator==(const TMailServer&, const TMailServer&) = default;
};

struct TMailLogin {
    QString user;
    QString password;
};
