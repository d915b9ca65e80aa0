// One POP3 check on one connection of its own, driven by the socket's signals: the greeting,
// STLS, then USER and PASS, or with a token CAPA and AUTH (the login engine's SASL exchange),
// then STAT and QUIT.
#pragma once

#include "mail/check_run.h"
#include "mail/login_engine.h"
#include "mail/pop3_client.h"
#include "mail/pop3_reply.h"

#include <QByteArray>

#include <memory>
#include <optional>

class TPop3Session final : public TCheckRun {
  public:
    TPop3Session(const TMailServer& server, QString user, TMailAuth auth,
                 std::unique_ptr<TPasswordSource> password, const TMailTimeouts& timeouts,
                 int newestWanted);

    // Starts the check, which calls done once it has ended; may be called once.
    void Start(TCheckDone done);

  private:
    // USER with a password, CAPA with a token.
    void StartLogin();
    // PASS, or AUTH with the chosen mechanism.
    void SendSecret();
    void SendAuth();
    void ReadReply();
    void ReadCapabilities();
    void HandleReply(const TPop3Reply& reply);
    void Advance(QByteArrayView text);
    void AdvanceBeforeCommands(TSessionStep step);
    void Refused(QByteArrayView text);
    void Send(TPop3Step next, const QByteArray& command);
    void Fail(TMailFailureCause cause, const QString& detail = {});
    void Finish(const TMailCheckResult& result);

    const int FNewestWanted;
    TCheckDone FDone;
    QByteArray FReceived;
    // CAPA's +OK has come, its list not yet.
    bool FReadingCapabilities = false;
    std::optional<TSaslMechanism> FMechanism;
    qint32 FCount = 0;
    std::optional<TMailCheckResult> FResult;
    TLoginEngine FEngine;
};
