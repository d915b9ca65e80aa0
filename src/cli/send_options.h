// Command-line options of ftlcd-send, parsed and checked before anything reaches a device.
#pragma once

#include "sim/ft232_port.h"
#include "sim/module_geometry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct TSendOptions {
    bool simulate = false;
    QString capturePath;
    bool bySerialNumber = false;
    QByteArray deviceName = "usb_lcd_driver";
    int lineLength = 8;
    bool doubleLine = true;
    std::optional<bool> backlight;
    std::optional<QByteArray> glyphs;
    bool clear = false;
    std::optional<QByteArray> text;
    // The emulated module, with --simulate or --replay.
    QString moduleName = DefaultModuleName;
    int clockFactor = TFt232Port::DefaultClockFactor;
    bool show = false;
    QString pngPath;
    QString replayPath;  // replay this capture instead of sending
};

enum class TParseOutcome { Run, Help, UsageError };

// Fills options from the arguments (without the program name). On Help, message is the usage;
// on UsageError, it says what is wrong.
TParseOutcome ParseSendOptions(const QStringList& arguments, TSendOptions& options,
                               QString& message);
