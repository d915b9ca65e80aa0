// The login the scripted-server suites use, the exchange a good check sends with it, and
// time-outs short enough for quick tests yet long enough for a loaded machine.
#pragma once

#include "mail/pop3_client.h"

#include <QByteArray>
#include <QString>
#include <chrono>

namespace scripted {

using namespace std::chrono_literals;

inline const QString User = "alice";
inline const QString Password = "s3cret-Pw";
inline const QByteArray ExpectedExchange = "USER alice\r\nPASS s3cret-Pw\r\nSTAT\r\nQUIT\r\n";
inline constexpr TMailTimeouts ShortTimeouts{2s, 2s};

}  // namespace scripted
