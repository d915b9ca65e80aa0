// One mailbox check on one connection of its own, driven by the socket's signals.
#pragma once

#include "mail/pop3_client.h"
#include "mail/pop3_reply.h"

#include <QByteArray>
#include <QEventLoop>
#include <QSslSocket>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class TPop3Session {
  public:
    TPop3Session(const TPop3Server& server, const TPop3Login& login, const TPop3Timeouts& timeouts);

    // Runs the check to its end; may be called once.
    TMailCheckResult Run();

  private:
    void Start();
    void Connected();
    void Encrypted();
    void ReadReply();
    void SocketFailed(QAbstractSocket::SocketError error);
    void HandleReply(const TPop3Reply& reply);
    void Advance(QByteArrayView text);
    void Send(TPop3Step next, const QByteArray& command);
    void Fail(TMailFailureCause cause, const QString& detail = {});
    void Finish(const TMailCheckResult& result);
    // The server's text made safe to show: no password, no control characters.
    QString ServerText(QByteArrayView text) const;

    const TPop3Server& FServer;
    const TPop3Login& FLogin;
    const TPop3Timeouts FTimeouts;
    QEventLoop FLoop;
    // A QSslSocket, also kept as FTlsSocket, unless the server is plain POP3.
    std::unique_ptr<QTcpSocket> FSocket;
    QSslSocket* FTlsSocket = nullptr;
    QTimer FConnectTimer;
    QTimer FExchangeTimer;
    TPop3Step FStep = TPop3Step::Connect;
    QByteArray FReceived;
    QStringList FCertificateErrors;
    qint32 FCount = 0;
    std::optional<TMailCheckResult> FResult;
};
