// The IMAP client of the mail watch: one call runs a whole check (connect, greeting,
// CAPABILITY, STARTTLS when asked for, the login, STATUS mailbox (UNSEEN), LOGOUT) on a fresh
// connection and returns the number of unseen messages or the failure.
#pragma once

#include "mail/check_run.h"
#include "mail/mail_check_result.h"
#include "mail/mail_server.h"
#include "mail/mail_timeouts.h"
#include "mail/password_source.h"

#include <memory>

class TImapClient {
  public:
    void SetTimeouts(const TMailTimeouts& timeouts) { FTimeouts = timeouts; }

    // Waits in a local event loop that takes no user input, so a window stays painted but
    // sees the check as one step. The source of the password or token is started with the
    // connection, and the secret is sent once both the server and the source are ready. The
    // connection is closed when it returns, whatever happened. newestWanted: how many of the
    // newest unseen messages have their sender and subject read (none: STATUS alone).
    TMailCheckResult CheckMailbox(const TMailServer& server, const QString& mailbox,
                                  const QString& user, TMailAuth auth,
                                  std::unique_ptr<TPasswordSource> password,
                                  int newestWanted = 0) const;
    // The same check, run beside others: started here, ended in whatever event loop runs.
    std::unique_ptr<TCheckRun> Start(const TMailServer& server, const QString& mailbox,
                                     const QString& user, TMailAuth auth,
                                     std::unique_ptr<TPasswordSource> password, int newestWanted,
                                     TCheckDone done) const;

  private:
    TMailTimeouts FTimeouts;
};
