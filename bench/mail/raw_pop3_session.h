// The least a client can do for one mailbox check: a blocking socket that sends each command
// and reads its one-line reply, with no state machine, timers or checks beyond +OK. Its STAT
// alone, timed on a connection that has logged in, is the server's own time for STAT.
#pragma once

#include "mail/mail_server.h"

#include <chrono>
#include <optional>

struct TRawPop3Check {
    std::chrono::nanoseconds session{};  // connect to the end of QUIT
    std::chrono::nanoseconds stat{};     // STAT sent to its reply read
    int count = 0;
};

// nullopt when any step fails.
std::optional<TRawPop3Check> RawPop3Check(const TMailServer& server, const TMailLogin& login);
