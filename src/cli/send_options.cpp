#include "cli/send_options.h"

#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "display/windows1250.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

const char Usage[] =
    "Usage: ftlcd-send [--simulate] [--capture FILE] [--description TEXT | --serial TEXT]\n"
    "                  [--line-length N] [--single-line] [--backlight on|off]\n"
    "                  [--glyphs polish|FILE] [--clear] [--text TEXT | --hex HEX]\n"
    "                  [--module NAME] [--clock-factor 4|16] [--show] [--png FILE]\n"
    "       ftlcd-send --replay CAPTURE [--module NAME] [--clock-factor 4|16] [--show]\n"
    "                  [--png FILE]\n"
    "\n"
    "Opens the display (which shows its welcome text), then sets the backlight, loads the\n"
    "custom glyphs, clears and shows the text, in that order, and closes it again.\n"
    "With --replay, feeds a capture's chip calls to an emulated module instead.\n"
    "\n"
    "  --simulate           use the simulated chip, with an emulated module, instead of USB\n"
    "  --capture FILE       append every chip call to FILE as JSON lines\n"
    "  --description TEXT   open the chip with this USB product description\n"
    "                       (default: usb_lcd_driver)\n"
    "  --serial TEXT        open the chip with this USB serial number instead\n"
    "  --line-length N      cells per display line: 8, 16, 20, 24, 32 or 40 (default 8)\n"
    "  --single-line        one line of N cells instead of two of N\n"
    "  --backlight on|off   switch the backlight\n"
    "  --glyphs polish|FILE load the eight Polish capitals, or FILE's bytes, as glyphs 0-7\n"
    "  --clear              blank every cell\n"
    "  --text TEXT          show TEXT (UTF-8, sent as Windows-1250)\n"
    "  --hex HEX            show raw bytes, e.g. 00010203 for glyphs 0-3\n"
    "  --replay CAPTURE     replay a capture file (written by --capture) on the emulated\n"
    "                       module instead of sending anything\n"
    "  --module NAME        the emulated module: 16x1 (default; two halves of 8 cells),\n"
    "                       16x2, 20x2, 20x4 or 40x2\n"
    "  --clock-factor 4|16  emulated bit-bang clock as a multiple of the baud rate\n"
    "                       (default 4, as measured; FTDI's note says 16)\n"
    "  --show               print what the emulated module shows at the end: one line per\n"
    "                       display row, then the backlight and display state, then any\n"
    "                       lost strobes and timing faults with their count and first\n"
    "                       positions (port byte number since power-on, time in ms).\n"
    "                       Cells 0x20-0x7D print as themselves, except 0x5C (a yen sign\n"
    "                       on the module); custom glyphs 0-7 as \\0..\\7; any other code\n"
    "                       as \\xHH\n"
    "  --png FILE           save a picture of the emulated module as FILE\n"
    "\n"
    "Exit status: 0 done, 1 a write to the chip failed, 2 usage error, device inaccessible,\n"
    "or a file that cannot be read or written.\n";

bool parseLineLength(const QString& value, int& lineLength, QString& error) {
    bool isNumber = false;
    const int n = value.toInt(&isNumber);
    if (isNumber && TFtLcd::IsLineLength(n)) {
        lineLength = n;
        return true;
    }
    error = "--line-length must be 8, 16, 20, 24, 32 or 40, not \"" + value + "\"";
    return false;
}

bool parseClockFactor(const QString& value, int& clockFactor, QString& error) {
    bool isNumber = false;
    const int factor = value.toInt(&isNumber);
    if (!isNumber ||
        (factor != TFt232Port::DefaultClockFactor && factor != TFt232Port::AppNoteClockFactor)) {
        error = "--clock-factor must be 4 or 16, not \"" + value + "\"";
        return false;
    }
    clockFactor = factor;
    return true;
}

bool parseBacklight(const QString& value, std::optional<bool>& backlight, QString& error) {
    if (value != "on" && value != "off") {
        error = "--backlight must be on or off, not \"" + value + "\"";
        return false;
    }
    backlight = value == "on";
    return true;
}

bool loadGlyphs(const QString& value, std::optional<QByteArray>& glyphs, QString& error) {
    if (value == "polish") {
        glyphs = GlyphTable();
        return true;
    }
    QFile file(value);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read the glyph file " + value + ": " + file.errorString();
        return false;
    }
    glyphs = file.readAll();
    return true;
}

bool parseText(const QString& value, std::optional<QByteArray>& text, QString& error) {
    QByteArray bytes;
    if (!ToWindows1250(value, bytes)) {
        error = "--text has a character with no Windows-1250 form: \"" + value + "\"";
        return false;
    }
    text = bytes;
    return true;
}

bool parseHex(const QString& value, std::optional<QByteArray>& text, QString& error) {
    QString digits = value;
    digits.remove(QRegularExpression("\\s"));
    static const QRegularExpression hexPairs("^([0-9A-Fa-f]{2})*$");
    if (!hexPairs.match(digits).hasMatch()) {
        error = "--hex needs pairs of hexadecimal digits, not \"" + value + "\"";
        return false;
    }
    text = QByteArray::fromHex(digits.toLatin1());
    return true;
}

bool parseFlag(const QString& option, TSendOptions& options) {
    if (option == "--simulate") {
        options.simulate = true;
    } else if (option == "--single-line") {
        options.doubleLine = false;
    } else if (option == "--clear") {
        options.clear = true;
    } else if (option == "--show") {
        options.show = true;
    } else {
        return false;
    }
    return true;
}

bool parseValue(const QString& option, const QString& value, TSendOptions& options,
                bool& namedDevice, QString& error) {
    if (option == "--capture") {
        options.capturePath = value;
    } else if (option == "--replay") {
        options.replayPath = value;
    } else if (option == "--png") {
        options.pngPath = value;
    } else if (option == "--module") {
        return ParseModuleOption(value, options.moduleName, error);
    } else if (option == "--clock-factor") {
        return parseClockFactor(value, options.clockFactor, error);
    } else if (option == "--description" || option == "--serial") {
        if (namedDevice) {
            error = "give either --description or --serial, once";
            return false;
        }
        namedDevice = true;
        options.bySerialNumber = option == "--serial";
        options.deviceName = value.toUtf8();
    } else if (option == "--line-length") {
        return parseLineLength(value, options.lineLength, error);
    } else if (option == "--backlight") {
        return parseBacklight(value, options.backlight, error);
    } else if (option == "--glyphs") {
        return loadGlyphs(value, options.glyphs, error);
    } else if (options.text) {
        error = "give either --text or --hex, once";
        return false;
    } else {
        return option == "--text" ? parseText(value, options.text, error)
                                  : parseHex(value, options.text, error);
    }
    return true;
}

const QStringList ValueOptions = {"--capture",   "--description", "--serial",       "--line-length",
                                  "--backlight", "--glyphs",      "--text",         "--hex",
                                  "--replay",    "--module",      "--clock-factor", "--png"};

// The options about the emulated module, the only ones a replay takes.
const QStringList ModuleOptions = {"--replay", "--module", "--clock-factor", "--show", "--png"};

// Options that make sense only together, checked once all are read.
bool checkCombination(const QStringList& given, const TSendOptions& options, QString& error) {
    const bool aboutTheModule = std::any_of(given.begin(), given.end(), [](const QString& o) {
        return ModuleOptions.contains(o) && o != "--replay";
    });
    if (aboutTheModule && !options.simulate && options.replayPath.isEmpty()) {
        error = "--module, --clock-factor, --show and --png need --simulate or --replay";
        return false;
    }
    if (options.replayPath.isEmpty()) return true;
    for (const QString& option : given) {
        if (!ModuleOptions.contains(option)) {
            error = "--replay takes only --module, --clock-factor, --show and --png, not " + option;
            return false;
        }
    }
    return true;
}

}  // namespace

TParseOutcome ParseSendOptions(const QStringList& arguments, TSendOptions& options,
                               QString& message) {
    if (arguments.contains("--help") || arguments.contains("-h")) {
        message = Usage;
        return TParseOutcome::Help;
    }
    bool namedDevice = false;
    QStringList given;
    QString error;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        given << option;
        if (parseFlag(option, options)) continue;
        if (!ValueOptions.contains(option)) {
            error = "unknown option \"" + option + "\"";
        } else if (i + 1 == arguments.size()) {
            error = option + " needs a value";
        } else if (parseValue(option, arguments[++i], options, namedDevice, error)) {
            continue;
        }
        break;
    }
    if (error.isEmpty() && checkCombination(given, options, error)) return TParseOutcome::Run;
    message = "ftlcd-send: " + error + "\nTry ftlcd-send --help.\n";
    return TParseOutcome::UsageError;
}
