// One line of a capture: a chip call as the capture recorder writes it and the replay reads
// it back, one JSON object a line, its keys in this order:
//   {"t":NS,"op":"open","by":"description","name":"NAME","ok":true,"handle":1}
//   {"t":NS,"op":"open",...,"handle":1,"wiring":"e=3,rs=2,backlight=1,...,backlight_active=high"}
//   {"t":NS,"op":"open",...,"handle":1,"module":"16x2"}
//   {"t":NS,"op":"close","handle":1}
//   {"t":NS,"op":"write","handle":1,"data":"fafafa","failed":false}
//   {"t":NS,"op":"baud","handle":1,"baud":62500,"ok":true}
//   {"t":NS,"op":"bitmode","handle":1,"mask":255,"ok":true}
// "by" is "description" or "serial"; "name" takes each byte as the character U+0000-U+00FF,
// so any byte string survives; "data" is lowercase hex. "wiring", the cable the display drove
// (device/cable_wiring.h, as CableWiringList writes it), is there only when it is not the
// tool's own cable: a capture without it, as all were before, was made on that one. "module",
// the module the display was set up for (module/module_geometry.h's names), comes last and is
// there only when the program knew it; a capture without it replays on the module asked for.
#pragma once

#include "device/cable_wiring.h"
#include "device/u_ft32bbapi.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

struct TCaptureRecord {
    enum class TOp { Open, Close, Write, Baud, BitMode };

    long long t = 0;  // host clock (host_clock.h), read just before the call
    TOp op = TOp::Close;
    TFtHandle handle = NoDevice;  // for an open, the handle it gave (NoDevice when it failed)
    TDeviceOpenBy by = OpenByDescription;        // Open
    QByteArray name{};                           // Open
    bool ok = true;                              // the call succeeded (a write's "failed" is !ok)
    QByteArray data{};                           // Write
    std::uint32_t baud = 0;                      // Baud
    std::uint8_t mask = 0;                       // BitMode
    TCableWiring wiring = DefaultCableWiring();  // Open: the cable the display drives
    QString module{};                            // Open: the display's module, empty if unknown

    bool operator==(const TCaptureRecord&) const = default;
};

// The latest time a capture may hold: a monotonic clock counted from boot is nowhere near it
// (2^62 ns is 146 years), and whoever adds to a recorded time (the emulated module, placing
// bytes and instructions after it) has the other half of the range.
constexpr long long MaxCaptureTimeNs = 1LL << 62;

// The longest line a reader takes, without its newline: a write of 8 MiB, where the display's
// longest stream (the glyph load) is about 3 kB.
constexpr qsizetype MaxCaptureLineBytes = qsizetype{16} * 1024 * 1024;

// The record as one line, without the newline.
QByteArray FormatCaptureRecord(const TCaptureRecord& record);

// Reads one line (without its newline) into record; false with error saying what is wrong
// ("\"t\" must be a whole number") and record unchanged.
bool ParseCaptureRecord(const QByteArray& line, TCaptureRecord& record, QString& error);

// The fast path for the lines a replay spends its time on: true, with record read, when line
// is a write exactly as FormatCaptureRecord writes it (its fields in order, lower-case hex, no
// spaces); false, record unchanged, for any other line, which ParseCaptureRecord then reads
// with its messages. The record's data buffer is reused.
bool ParseRecorderWriteLine(QByteArrayView line, TCaptureRecord& record);
