// One mailbox check on one connection of its own, driven by the socket's signals.
#pragma once

#include "mail/mail_connection.h"
#include "mail/pop3_client.h"
#include "mail/pop3_reply.h"
#include "mail/sasl.h"

#include <QByteArray>
#include <QEventLoop>

#include <memory>
#include <optional>

class TPop3Session {
  public:
    TPop3Session(const TMailServer& server, QString user, TMailAuth auth,
                 std::unique_ptr<TPasswordSource> password, const TMailTimeouts& timeouts);

    // Runs the check to its end; may be called once.
    TMailCheckResult Run();

  private:
    void Start();
    void PasswordRead(const TPasswordRead& read);
    // Why the password or token cannot be sent; empty when it can.
    // USER with a password, CAPA with a token.
    void StartLogin();
    // PASS, or AUTH with the chosen mechanism.
    void SendSecret();
    void SendAuth();
    void Dialed(const std::optional<TMailFailure>& failure);
    void Encrypted();
    void ReadReply();
    void ReadCapabilities();
    void HandleReply(const TPop3Reply& reply);
    void Advance(QByteArrayView text);
    void AdvanceBeforeCommands(TSessionStep step);
    void Refused(QByteArrayView text);
    // A "+" line while AUTH runs.
    void Continue(QByteArrayView text);
    void Send(TPop3Step next, const QByteArray& command);
    void Fail(TMailFailureCause cause, const QString& detail = {});
    void Finish(const TMailCheckResult& result);
    // The server's text made safe to show: no password or token, no control characters
    // (ShownText).
    QString ServerText(QByteArrayView text) const;

    const TMailServer& FServer;
    const QString FUser;
    const TMailAuth FAuth;
    QEventLoop FLoop;
    TMailConnection FConnection;
    TMailStep FStep = TSessionStep::Connect;
    QByteArray FReceived;
    // CAPA's +OK has come, its list not yet.
    bool FReadingCapabilities = false;
    std::optional<TSaslMechanism> FMechanism;
    // What the client sent last while AUTH runs.
    TSaslSent FAuthSent = TSaslSent::Command;
    // The initial response in base64, once made.
    QByteArray FSaslResponse;
    // From the challenge that refused the token.
    QString FRefusalReason;
    qint32 FCount = 0;
    // The password or the token, once the source has given it.
    std::optional<QString> FPassword;
    std::optional<TMailCheckResult> FResult;
    // Last, so it goes first: a command still running is ended before the rest.
    std::unique_ptr<TPasswordSource> FPasswordSource;
};
