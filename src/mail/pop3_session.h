// One POP3 check on one connection of its own, driven by the socket's signals: the greeting,
// STLS, then USER and PASS, or with a token CAPA and AUTH (the login engine's SASL exchange),
// then STAT and QUIT. Asked for the newest messages, it reads them between the two: UIDL n of
// the newest by number, passing over those an earlier check looked at, then TOP n 0 of each
// chosen.
#pragma once

#include "mail/check_run.h"
#include "mail/login_engine.h"
#include "mail/pop3_client.h"
#include "mail/pop3_reply.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>

// How many of the newest messages one check looks at (asks the unique id of, one round trip
// each, or takes by number when UIDL is not answered).
inline constexpr int Pop3MessagesLookedAt = 50;

class TPop3Session final : public TCheckRun {
  public:
    // lookedAtBefore: the unique ids an earlier check of the same maildrop looked at.
    TPop3Session(const TMailServer& server, QString user, TMailAuth auth,
                 std::unique_ptr<TPasswordSource> password, const TMailTimeouts& timeouts,
                 int newestWanted, QSet<QByteArray> lookedAtBefore = {});

    // Starts the check, which calls done once it has ended; may be called once.
    void Start(TCheckDone done);
    // Once it has ended: the unique ids this check and the earlier ones looked at, as far as
    // the next check may come to them.
    const QSet<QByteArray>& lookedAt() const { return FLookedAt; }

  private:
    // USER with a password, CAPA with a token.
    void StartLogin();
    // PASS, or AUTH with the chosen mechanism.
    void SendSecret();
    void SendAuth();
    void ReadReply();
    void ReadCapabilities();
    void ReadHeaderBlock();
    void HandleReply(const TPop3Reply& reply);
    void Advance(QByteArrayView text);
    void AdvanceBeforeCommands(TSessionStep step);
    void Refused(QByteArrayView text);
    // The newest messages: the next UIDL, or the next TOP once they are chosen, or QUIT.
    void LookAtNext();
    void UniqueIdRead(QByteArrayView text);
    void ReadNextHeader();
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
    // The next message number to look at, and whether UIDL is answered; the messages chosen,
    // newest first, and the headers read of them.
    const QSet<QByteArray> FLookedAtBefore;
    QSet<QByteArray> FLookedAt;
    qint32 FNumber = 0;
    int FLookedAtCount = 0;
    bool FUniqueIds = true;
    QList<qint32> FChosen;
    std::optional<THeaderBlockReader> FHeaderReader;
    QList<TMailMessage> FNewest;
    std::optional<TMailCheckResult> FResult;
    TLoginEngine FEngine;
};
