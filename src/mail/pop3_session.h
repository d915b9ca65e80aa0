// One mailbox check on one connection of its own, driven by the socket's signals.
#pragma once

#include "mail/mail_connection.h"
#include "mail/pop3_client.h"
#include "mail/pop3_reply.h"

#include <QByteArray>
#include <QEventLoop>

#include <memory>
#include <optional>

class TPop3Session {
  public:
    TPop3Session(const TMailServer& server, QString user, std::unique_ptr<TPasswordSource> password,
                 const TMailTimeouts& timeouts);

    // Runs the check to its end; may be called once.
    TMailCheckResult Run();

  private:
    void Start();
    void PasswordRead(const TPasswordRead& read);
    void SendPass();
    void Dialed(const std::optional<TMailFailure>& failure);
    void Encrypted();
    void ReadReply();
    void HandleReply(const TPop3Reply& reply);
    void Advance(QByteArrayView text);
    void Send(TMailStep next, const QByteArray& command);
    void Fail(TMailFailureCause cause, const QString& detail = {});
    void Finish(const TMailCheckResult& result);
    // The server's text made safe to show: no password, no control characters (ShownText).
    QString ServerText(QByteArrayView text) const;

    const TMailServer& FServer;
    const QString FUser;
    QEventLoop FLoop;
    TMailConnection FConnection;
    TMailStep FStep = TMailStep::Connect;
    QByteArray FReceived;
    qint32 FCount = 0;
    // Once the source has given it.
    std::optional<QString> FPassword;
    std::optional<TMailCheckResult> FResult;
    // Last, so it goes first: a command still running is ended before the rest.
    std::unique_ptr<TPasswordSource> FPasswordSource;
};
