// The socket of one mail session, POP3 or IMAP: made with the TLS configuration the server
// asks for (verification always on, the server's own CAs added), dialed within the connect
// limit, the whole exchange within its limit, the certificate's names checked once TLS is up,
// and the socket's errors turned into the session's failure causes. The session reads and
// writes; what the bytes mean is its business.
#pragma once

#include "mail/mail_check_result.h"
#include "mail/mail_dialer.h"
#include "mail/mail_server.h"
#include "mail/mail_timeouts.h"

#include <QByteArray>
#include <QObject>
#include <QSslSocket>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TMailConnection {
  public:
    struct TEvents {
        // The TCP connection is up, or failed (step Connect).
        std::function<void(const std::optional<TMailFailure>& failure)> dialed;
        // TLS is up and the certificate names the host.
        std::function<void()> encrypted;
        // Bytes arrived; also once more when the server closes, as the last reply may have
        // come with the close.
        std::function<void()> readable;
        // Whatever ended the connection after it was dialed, with what to mend when the
        // connection can tell; the session adds its step.
        std::function<void(TMailFailureCause cause, const QString& detail, TMailAdvice advice)>
            failed;
    };

    TMailConnection(const TMailServer& server, const TMailTimeouts& timeouts, TEvents events);
    TMailConnection(const TMailConnection&) = delete;
    TMailConnection& operator=(const TMailConnection&) = delete;

    // Makes the socket, starts the exchange limit and dials; may be called once.
    void Open();
    // The TLS handshake, at once after dialing (tls) or after STLS or STARTTLS was accepted.
    void StartTls();
    QByteArray ReadAll();
    // The bytes that came, up to most, left to be read.
    QByteArray Peek(qint64 most);
    void Write(const QByteArray& bytes);
    // Writes what it can of the bytes sent so far without waiting, ahead of a Close().
    void Flush();
    // A fresh exchange limit from now, e.g. for each renewal of a long-lived connection.
    void RestartExchangeLimit();
    void StopExchangeLimit();
    // Ends everything at once: no event is given afterwards. May be called from an event.
    void Close();

  private:
    void Encrypted();
    void SocketFailed(QAbstractSocket::SocketError error);
    void HandshakeFailed();
    void Fail(TMailFailureCause cause, const QString& detail,
              TMailAdvice advice = TMailAdvice::None);

    const TMailServer& FServer;
    const TMailTimeouts FTimeouts;
    const TEvents FEvents;
    // The context of every connection, so Close() cuts them in one go.
    QObject FContext;
    // A QSslSocket, also kept as FTlsSocket, unless the server is plain.
    std::unique_ptr<QTcpSocket> FSocket;
    QSslSocket* FTlsSocket = nullptr;
    TMailDialer FDialer;
    QTimer FExchangeTimer;
    QStringList FCertificateErrors;
    // Among them, that no CA the connection trusts issued the chain.
    bool FIssuerUnknown = false;
    bool FDialing = false;
    bool FHandshaking = false;
    bool FClosed = false;
};
