// Replays a capture (the JSON lines the capture recorder writes, one chip call a line)
// through a fresh emulated module, so a session recorded on hardware can be looked at
// afterwards. Each call reaches the module at its recorded time "t". Calls that failed
// ("ok": false, "failed": true) are taken as never having reached the chip; open and close do
// not touch the module, which stays powered as the real one did. Blank lines are skipped.
#pragma once

#include "sim/lcd_module.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct TCaptureCall {
    enum class TOp { Open, Close, Write, Baud, BitMode };
    TOp op;
    long long t;
    bool reachedChip;
    QByteArray data;     // Write
    std::uint32_t baud;  // Baud
    std::uint8_t mask;   // BitMode
};

// The calls of a capture's text; false with error "line N: ..." on the first malformed line.
bool ParseCapture(const QByteArray& text, std::vector<TCaptureCall>& calls, QString& error);
void FeedCapture(const std::vector<TCaptureCall>& calls, TLcdModule& module);

// A module of the given name, powered at the capture's first time, after the capture's calls;
// nullptr with error set when the file cannot be read, a line is malformed or the module is
// unknown.
std::unique_ptr<TLcdModule> ReplayCapture(const QString& path, const QString& moduleName,
                                          int clockFactor, QString& error);
