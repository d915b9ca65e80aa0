// A call to a running watch, as `ftlcd --acknowledge` and `ftlcd --reset` make it.
#pragma once

#include <QString>

enum class TWatchCallOutcome {
    Done,     // the watch has run the method
    NoWatch,  // no session bus, or nothing owns the name on it
    Failed,   // the watch, or the bus on its behalf, answered with an error
};

// Calls method (Acknowledge, Reset, CheckNow) of the watch named busName on the session bus,
// waiting at most WatchCallTimeLimitMs for its reply. Unless Done, error says why.
TWatchCallOutcome CallWatch(const QString& busName, const QString& method, QString& error);

// A watch that does not answer in this time is taken as failed, so its caller never hangs.
inline constexpr int WatchCallTimeLimitMs = 5000;
