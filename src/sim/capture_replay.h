// Replays a capture (capture_record.h: the lines the capture recorder writes, one chip call
// a line) through a fresh emulated module, so a session recorded on hardware can be looked at
// afterwards. Each call reaches the module at its recorded time "t". Calls that failed
// ("ok": false, "failed": true) are taken as never having reached the chip; open and close do
// not touch the module, which stays powered as the real one did, but each open's cable is the
// one the module's lines are read by from then on. Blank lines are skipped.
#pragma once

#include "device/capture_record.h"
#include "sim/lcd_module.h"

#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The records of a capture, read line by line up to MaxCaptureLineBytes a line; false with
// error "line N: ..." on the first malformed line, or with the input's reason when a read fails.
bool ReadCapture(QIODevice& input, std::vector<TCaptureRecord>& records, QString& error);
// One call of a capture, at its time.
void FeedCapture(const TCaptureRecord& record, TLcdModule& module);

// A module of the given name, or without one of the name the capture's first record (its open)
// gives, else DefaultModuleName, powered at the capture's first time, after the capture's calls,
// fed to it one by one as they are read; nullptr with error set when the file cannot be opened
// or read to its end, a line is malformed or the module is unknown.
std::unique_ptr<TLcdModule> ReplayCapture(const QString& path,
                                          const std::optional<QString>& moduleName, int clockFactor,
                                          QString& error);
