// One IMAP mailbox check on a connection of its own: the login (TImapConnection), then
// STATUS mailbox (UNSEEN) and LOGOUT. Asked for the newest unseen messages, it reads them
// between the two, read-only: EXAMINE, UID SEARCH of the unseen among the last messages, and
// UID FETCH of the highest UIDs' From, Subject and Date, which sets no \Seen flag.
#pragma once

#include "mail/check_run.h"
#include "mail/imap_connection.h"

#include <QHash>

// How many of the mailbox's last messages the search for unseen ones looks at: the newest
// unseen are among them unless a mail client left more than that many read above them, and
// their UIDs fit one response line.
inline constexpr int MessagesSearched = 200;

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
    bool Declined();
    // The next command once the count is known; LOGOUT when no more is wanted.
    void Examine();
    void Search();
    void Fetch();
    void Logout();
    void Finish(const TMailCheckResult& result);

    const QString FMailbox;
    const int FNewestWanted;
    TCheckDone FDone;
    TImapConnection FConnection;
    std::optional<qint32> FUnseen;
    // EXAMINE's message count; SEARCH's UIDs; the UIDs fetched, highest first, and the header
    // sections that came for them.
    qint32 FExists = 0;
    QList<quint32> FFound;
    QList<quint32> FFetched;
    QHash<quint32, QByteArray> FHeaders;
    std::optional<TMailCheckResult> FResult;
};
