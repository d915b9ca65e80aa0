// The POP3 client of the mail watch: one call runs a whole check (connect, greeting, STLS when
// asked for, USER, PASS, STAT, QUIT) on a fresh connection and returns the count or the failure.
#pragma once

#include "mail/mail_check_result.h"
#include "mail/pop3_server.h"

#include <chrono>

struct TPop3Timeouts {
    // The TCP connection, host lookup included.
    std::chrono::milliseconds connect = std::chrono::seconds(10);
    // The whole check, connection and TLS handshakes included, however slowly bytes arrive.
    std::chrono::milliseconds exchange = std::chrono::seconds(20);
};

class TPop3Client {
  public:
    void SetTimeouts(const TPop3Timeouts& timeouts) { FTimeouts = timeouts; }
    const TPop3Timeouts& timeouts() const { return FTimeouts; }

    // Waits in a local event loop that takes no user input, so a window stays painted but
    // sees the check as one step. The connection is closed when it returns, whatever happened.
    TMailCheckResult CheckMailbox(const TPop3Server& server, const TPop3Login& login) const;

  private:
    TPop3Timeouts FTimeouts;
};
