// One IMAP mailbox check on a connection of its own: the login (TImapConnection), then
// STATUS mailbox (UNSEEN) and LOGOUT.
#pragma once

#include "mail/imap_connection.h"

#include <QEventLoop>

class TImapSession {
  public:
    TImapSession(const TMailServer& server, const QString& mailbox, QString user, TMailAuth auth,
                 std::unique_ptr<TPasswordSource> secret, const TMailTimeouts& timeouts,
                 int newestWanted);

    // Runs the check to its end; may be called once.
    TMailCheckResult Run();

  private:
    void LoggedIn();
    void Untagged(const TImapResponse& response);
    void Completed();
    void Finish(const TMailCheckResult& result);

    const QString FMailbox;
    const int FNewestWanted;
    QEventLoop FLoop;
    TImapConnection FConnection;
    std::optional<qint32> FUnseen;
    std::optional<TMailCheckResult> FResult;
};
