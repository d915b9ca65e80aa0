// One IMAP mailbox check on a connection of its own: the login (TImapConnection), then
// STATUS mailbox (UNSEEN) and LOGOUT.
#pragma once

#include "mail/check_run.h"
#include "mail/imap_connection.h"

class TImapSession final : public TCheckRun {
  public:
    TImapSession(const TMailServer& server, const QString& mailbox, QString user, TMailAuth auth,
                 std::unique_ptr<TPasswordSource> secret, const TMailTimeouts& timeouts,
                 int newestWanted);

    // Starts the check, which calls done once it has ended; may be called once.
    void Start(TCheckDone done);

  private:
    void LoggedIn();
    void Untagged(const TImapResponse& response);
    void Completed();
    void Finish(const TMailCheckResult& result);

    const QString FMailbox;
    const int FNewestWanted;
    TCheckDone FDone;
    TImapConnection FConnection;
    std::optional<qint32> FUnseen;
    std::optional<TMailCheckResult> FResult;
};
