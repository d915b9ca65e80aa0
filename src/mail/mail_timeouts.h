// The time limits of one mail connection, POP3 or IMAP.
#pragma once

#include <chrono>

struct TMailTimeouts {
    // The TCP connection, host lookup included; the host's addresses share it.
    std::chrono::milliseconds connect = std::chrono::seconds(10);
    // The whole check, connection, TLS handshakes and the wait for the password included,
    // however slowly bytes arrive.
    std::chrono::milliseconds exchange = std::chrono::seconds(20);
};
