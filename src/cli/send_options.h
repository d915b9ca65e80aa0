// Command-line options of ftlcd-send, parsed and checked before anything reaches a device.
#pragma once

#include "command_line/command_line.h"
#include "command_line/device_option.h"
#include "display/FtBbLcd.h"
#include "module/character_rom.h"
#include "module/module_geometry.h"
#include "sim/ft232_port.h"
#include "sim/simulated_backend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct TSendOptions {
    bool simulate = false;
    QString capturePath;
    TDeviceName device;
    // With --simulate, the chip the simulated one stands in for: the settings' one.
    TSimulatedIdentity standIn;
    // The line layout: as --line-length and --single-line say, or as --module's module is
    // addressed.
    int lineLength = TFtLcd::DefaultLineLength;
    bool doubleLine = true;
    int linesNum = 1;
    // The cable between the chip and the module, as --wiring names it.
    TCableWiring wiring = DefaultCableWiring();
    std::optional<bool> backlight;
    std::optional<QByteArray> glyphs;
    bool clear = false;
    std::optional<QByteArray> text;
    // The module: its line layout, and the emulated one with --simulate or --replay.
    QString moduleName = DefaultModuleName;
    // --module was given: a replay takes it instead of the module its capture names.
    bool moduleGiven = false;
    // Which codes --text's letters go to, and the ROM the emulated module draws with.
    TCharacterRom rom = TCharacterRom::A00;
    int clockFactor = TFt232Port::DefaultClockFactor;
    bool show = false;
    QString pngPath;
    QString replayPath;  // replay this capture instead of sending
};

// Fills options from the arguments (without the program name), on the display settings of the
// file at settingsPath when it is given (its [device], [display] and [wiring]; the options beat
// them; not with --no-settings or --replay). On Help and Version, message is the text to print;
// on UsageError, it says what is wrong, in the file as in the arguments.
TParseOutcome ParseSendOptions(const QStringList& arguments, TSendOptions& options,
                               QString& message, const QString& settingsPath = {});
