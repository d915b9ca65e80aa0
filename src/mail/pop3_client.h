// The POP3 client of the mail watch: one call runs a whole check (connect, greeting, STLS when
// asked for, USER and PASS, or CAPA and SASL AUTH with an OAuth2 access token, STAT, QUIT) on a
// fresh connection and returns the count or the failure. Asked for the newest messages, it
// remembers which it looked at, so that the next check of the same maildrop passes over them.
#pragma once

#include "mail/check_run.h"
#include "mail/mail_check_result.h"
#include "mail/mail_server.h"
#include "mail/mail_timeouts.h"
#include "mail/password_source.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>

class TPop3Client {
  public:
    void SetTimeouts(const TMailTimeouts& timeouts) { FTimeouts = timeouts; }

    // Waits in a local event loop that takes no user input, so a window stays painted but
    // sees the check as one step. The connection is closed when it returns, whatever happened.
    TMailCheckResult CheckMailbox(const TMailServer& server, const TMailLogin& login,
                                  TMailAuth auth = TMailAuth::Password);
    // The password source is started with the connection, and PASS is sent once both the
    // server's USER reply and the password are there (AUTH: the CAPA reply and the token). A
    // source that fails fails the check with its reason; one still running when the check ends
    // is given up. newestWanted: how many of the newest messages have their sender and subject
    // read (none: STAT alone); a message an earlier such check looked at is not new again.
    TMailCheckResult CheckMailbox(const TMailServer& server, const QString& user,
                                  std::unique_ptr<TPasswordSource> password,
                                  TMailAuth auth = TMailAuth::Password, int newestWanted = 0);
    // The same check, run beside others: started here, ended in whatever event loop runs. The
    // client must outlive the run.
    std::unique_ptr<TCheckRun> Start(const TMailServer& server, const QString& user,
                                     std::unique_ptr<TPasswordSource> password, TMailAuth auth,
                                     int newestWanted, TCheckDone done);

  private:
    TMailTimeouts FTimeouts;
    // The maildrop the last check that read the newest messages was of (server and user), and
    // the unique ids it looked at.
    QString FLookedAtMaildrop;
    QSet<QByteArray> FLookedAt;
};
