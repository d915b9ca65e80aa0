/*
 * Turns ftlcd-send's arguments into a TSendOptions, or into a usage message. ParseSendOptions()
 * registers the options, lets the command line parser split the arguments, checks which options
 * may stand together, and then fills the result in layers: the settings file first, the given
 * options over it. The small parse functions share one pattern: they return true with the value
 * stored, or false with error set and the value left alone. The first failure ends the run through
 * the options, so one problem is reported at a time.
 */
#include "cli/send_options.h"

#include "device/hex_digit.h"

#include "command_line/module_option.h"
#include "display/bitbang_encoder.h"
#include "display/glyph_table.h"
#include "display/module_characters.h"
#include "display/text_layout.h"
#include "display_settings_keys/display_settings_read.h"

#include <QFile>
#include <algorithm>

namespace {

const QString Program = QStringLiteral("ftlcd-send");

// Takes any range whose elements QString::number accepts, so the help and the error messages list
// the same values as the constant they come from.
QString alternativeNumbers(const auto& values) {
    QStringList texts;
    for (const auto value : values) texts << QString::number(value);
    return Alternatives(texts);
}

// The order counts: the help names the first as the default and the last as the one from FTDI's
// note. parseClockFactor() accepts exactly these texts.
const QStringList ClockFactorTexts = {QString::number(TFt232Port::DefaultClockFactor),
                                      QString::number(TFt232Port::AppNoteClockFactor)};

QString romValues() {
    return CharacterRomNames().join('|');
}

QString synopsis() {
    // Built once because both usage forms, sending and replaying, end with it.
    const QString clock = "[--clock-factor " + ClockFactorTexts.join('|') + "]";
    return "Usage: ftlcd-send [--no-settings] [--simulate] [--capture FILE]\n"
           "                  [--description TEXT | --serial TEXT]\n"
           "                  [--module SIZE | [--line-length N] [--single-line]] [--rom " +
           romValues() +
           "]\n"
           "                  [--wiring LIST] [--backlight on|off] [--glyphs polish|FILE] "
           "[--clear]\n"
           "                  [--text TEXT [--replace-unknown] | --hex HEX] " +
           clock +
           "\n"
           "                  [--show] [--png FILE]\n"
           "       ftlcd-send --replay CAPTURE [--module SIZE] [--rom " +
           romValues() + "] " + clock + "\n                  [--show] [--png FILE]";
}

// The names registered here are looked up again as plain strings in checkCombination(),
// readValues() and ModuleOptions, so a renamed or new option has to be changed there too; the
// compiler does not notice a mismatch. The lists of values in the help come from the same
// constants the parse functions check against.
void addOptions(TCommandLine& line) {
    line.addFlag("no-settings",
                 "read no settings file: the chip, the module and the cable are the options' or "
                 "the defaults");
    line.addFlag("simulate", "use the simulated chip, with an emulated module, instead of USB");
    line.addValue("capture", "FILE", "append every chip call to FILE as JSON lines");
    AddDeviceOptions(line);
    AddModuleOption(line,
                    "sets the line layout as the module is addressed (a 16x1 as two lines of 8 "
                    "cells, a 20x4 as four of 20) and, with --simulate or --replay, the "
                    "emulated module");
    line.addValue("rom", romValues(),
                  "the module's character ROM, which --text's letters go to and, with "
                  "--simulate or --replay, the emulated module draws: a00 (Japanese, the "
                  "default) or a02 (European, with Latin-1's accented letters)");
    line.addValue("line-length", "N",
                  "cells per display line, instead of --module's: " +
                      alternativeNumbers(TFtLcd::LineLengths) + " (default " +
                      QString::number(TFtLcd::DefaultLineLength) + ")");
    line.addFlag("single-line", "one line of N cells instead of two of N");
    line.addValue("wiring", "LIST",
                  "the cable's port bits (0-7, each once) of the module's lines, and how its "
                  "backlight is switched: e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7,"
                  "backlight_active=low (the default; high, or none without backlight=)");
    line.addValue("backlight", "on|off", "switch the backlight");
    line.addValue("glyphs", "polish|FILE",
                  QStringLiteral("load the eight Polish capitals, or FILE's bytes, as glyphs 0-7: "
                                 "8 bytes a glyph, at most %1; missing bytes are 0, a longer "
                                 "file is refused")
                      .arg(bitbang::CGRamBytes));
    line.addFlag("clear", "blank every cell");
    line.addValue("text", "TEXT", "show TEXT (UTF-8; Polish letters as the custom glyphs)");
    line.addFlag("replace-unknown",
                 "show a character of --text the module cannot show as ?, as the window does, "
                 "instead of refusing the text");
    line.addValue("hex", "HEX", "show raw bytes, e.g. 00010203 for glyphs 0-3");
    line.addValue("replay", "CAPTURE",
                  "replay a capture file (written by --capture) on the emulated module instead "
                  "of sending anything");
    line.addValue("clock-factor", ClockFactorTexts.join('|'),
                  "emulated bit-bang clock as a multiple of the baud rate (default " +
                      ClockFactorTexts.first() + ", as measured; FTDI's note says " +
                      ClockFactorTexts.last() + ")");
    line.addFlag(
        "show",
        "print what the emulated module shows at the end: one line per display row, "
        "then the backlight and display state, then any lost strobes and timing "
        "faults with their count and first positions (port byte number since "
        "power-on, time in ms). Cells 0x20-0x7D print as themselves, except 0x5C (a "
        "yen sign on A00, a backslash on A02); custom glyphs 0-7 as \\0..\\7; any other code as "
        "\\xHH");
    line.addValue("png", "FILE", "save a picture of the emulated module as FILE");
}

bool parseLineLength(const QString& value, int& lineLength, QString& error) {
    bool isNumber = false;
    const int n = value.toInt(&isNumber);
    // toInt gives 0 for text that is no number, so the flag is tested as well as the value. A
    // number that is not one of the supported lengths gets the same message as a word.
    if (isNumber && TFtLcd::IsLineLength(n)) {
        lineLength = n;
        return true;
    }
    error = "--line-length must be " + alternativeNumbers(TFtLcd::LineLengths) + ", not " +
            QuotedStart(value);
    return false;
}

bool parseClockFactor(const QString& value, int& clockFactor, QString& error) {
    // Compared as text, not as a number: a listed factor written with a plus sign or a leading
    // zero is refused. After this check the conversion below cannot fail.
    if (!ClockFactorTexts.contains(value)) {
        error = "--clock-factor must be " + Alternatives(ClockFactorTexts) + ", not " +
                QuotedStart(value);
        return false;
    }
    clockFactor = value.toInt();
    return true;
}

bool parseRom(const QString& value, TCharacterRom& rom, QString& error) {
    // An unknown name leaves rom as it was, so the caller's default or settings value is not
    // overwritten by a failed parse.
    const std::optional<TCharacterRom> named = CharacterRomNamed(value);
    if (!named) {
        error =
            "--rom must be " + Alternatives(CharacterRomNames()) + ", not " + QuotedStart(value);
        return false;
    }
    rom = *named;
    return true;
}

bool parseWiring(const QString& value, TCableWiring& wiring, QString& error) {
    const TCableWiringRead read = CableWiringFromList(value);
    if (!read.wiring) {
        // The message is put together from what the list reader reports: the item at fault, its
        // problem and, only when there is one, the value that was refused.
        error = "--wiring: " + QuotedStart(read.item) + " " + read.problem;
        if (!read.value.isEmpty()) error += ", not " + QuotedStart(read.value);
        return false;
    }
    wiring = *read.wiring;
    return true;
}

bool parseBacklight(const QString& value, std::optional<bool>& backlight, QString& error) {
    if (value != "on" && value != "off") {
        error = "--backlight must be on or off, not " + QuotedStart(value);
        return false;
    }
    // A stored false means "off" was asked for, while an empty optional means the option was not
    // given; drive() switches the backlight only when there is a value.
    backlight = value == "on";
    return true;
}

// Reads no more than a glyph file can hold and one byte, so that an endless file is refused
// rather than read until memory runs out.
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
    // The extra byte is what tells a file that is too long from one that just fits: with 8 glyphs
    // of 8 bytes, 65 bytes are asked for, and getting all 65 means the file is refused.
    const QByteArray bytes = file.read(bitbang::CGRamBytes + 1);
    // A failed read returns an empty or short array, just as a small file does, so only the error
    // state tells them apart.
    if (file.error() != QFileDevice::NoError) {
        error = "cannot read the glyph file " + value + ": " + file.errorString();
        return false;
    }
    if (bytes.size() > bitbang::CGRamBytes) {
        error = QStringLiteral("the glyph file %1 holds more than %2 bytes (8 glyphs of 8)")
                    .arg(value)
                    .arg(bitbang::CGRamBytes);
        return false;
    }
    // A short or even empty file is accepted, and its bytes are passed on without padding.
    glyphs = bytes;
    return true;
}

// Refused by default, so that a script learns its text did not fit; --replace-unknown shows '?'
// as the window does.
bool parseText(const QString& value, TCharacterRom rom, bool replaceUnknown,
               std::optional<QByteArray>& text, QString& error) {
    // This way cannot fail: the whole text is converted at once, with no character looked at here.
    if (replaceUnknown) {
        text = ToModuleCodes(value, rom);
        return true;
    }
    QByteArray codes;
    // Goes by code points rather than UTF-16 units, so a character beyond U+FFFF is looked up and
    // reported as one character, not as two surrogate halves.
    for (const char32_t c : value.toUcs4()) {
        // The first character without a code ends the parse, and text stays unset. Its number is
        // padded to at least four digits: U+E9 is written U+00E9, while U+1F600 keeps its five.
        if (const auto code = ModuleCode(c, rom)) {
            codes += static_cast<char>(*code);
            continue;
        }
        // Name the character rather than echo a text of any length.
        error = "--text has a character the module cannot show: U+" +
                QString::number(c, 16).toUpper().rightJustified(4, '0');
        // A control character is named by its number only, never sent to the terminal.
        if (QChar::isPrint(c)) error += " \"" + QString::fromUcs4(&c, 1) + "\"";
        return false;
    }
    text = codes;
    return true;
}

// Checked character by character: a pattern match gives up on values of some ten thousand
// pairs and would call them malformed.
bool parseHex(const QString& value, std::optional<QByteArray>& text, QString& error) {
    QByteArray digits;
    digits.reserve(value.size());
    bool onlyDigits = true;
    for (const QChar c : value) {
        // Spaces are dropped wherever they stand, even inside a pair: "0 0 01" becomes 0001 and
        // gives the two bytes 00 and 01.
        if (c.isSpace()) continue;
        onlyDigits = onlyDigits && IsHexDigit(c);
        // Stops at the first wrong character, after which digits holds only the part before it;
        // that is why the flag is tested below along with the length.
        if (!onlyDigits) break;
        digits += static_cast<char>(c.unicode());
    }
    if (!onlyDigits || digits.size() % 2 != 0) {
        error = "--hex needs pairs of hexadecimal digits, not " + QuotedStart(value);
        return false;
    }
    // fromHex skips characters that are not digits instead of reporting them, so the checks above
    // have to come first. An empty value passes them and stores an empty text, which still counts
    // as a text to show.
    text = QByteArray::fromHex(digits);
    return true;
}

// Sets the three layout fields together, so that no part of an earlier layout is left. No option
// sets linesNum by itself: it comes from a module's geometry.
void takeModuleLayout(const TModuleGeometry& geometry, TSendOptions& options) {
    const TTextLayout layout = TextLayoutFor(geometry);
    options.lineLength = layout.lineLength;
    options.doubleLine = layout.doubleLine;
    options.linesNum = layout.linesNum;
}

// The options about the emulated module, the only ones a replay takes.
const QStringList ModuleOptions = {"replay", "module", "rom", "clock-factor", "show", "png"};
// Of those, the ones that also choose what is sent to a real chip.
const QStringList SendingOptions = {"replay", "module", "rom"};

// Options that make sense only together, before any value is looked at.
bool checkCombination(const TCommandLine& line, QString& error) {
    // Counts occurrences rather than asking which are set, so --text given twice is refused just
    // as --text beside --hex is.
    if (line.count("text") + line.count("hex") > 1) {
        error = "give either --text or --hex, once";
        return false;
    }
    if (line.isSet("replace-unknown") && !line.isSet("text")) {
        error = "--replace-unknown needs --text";
        return false;
    }
    // The module names its layout; a second one given beside it would contradict or repeat it.
    if (line.isSet("module") && (line.isSet("line-length") || line.isSet("single-line"))) {
        error = "--module sets the line layout: give it without --line-length and --single-line";
        return false;
    }
    const QStringList given = line.given();
    // Picks out the options in ModuleOptions that are not in SendingOptions: clock-factor, show
    // and png. --module and --rom pass without an emulated module because they also shape what a
    // real chip is sent.
    const bool aboutTheEmulation = std::any_of(given.begin(), given.end(), [](const QString& o) {
        return ModuleOptions.contains(o) && !SendingOptions.contains(o);
    });
    if (aboutTheEmulation && !line.isSet("simulate") && !line.isSet("replay")) {
        error = "--clock-factor, --show and --png need --simulate or --replay";
        return false;
    }
    // From here on only a replay is left. Options such as --capture, --text and even --simulate
    // are then refused, and the message names the first one found.
    if (!line.isSet("replay")) return true;
    for (const QString& option : given) {
        if (!ModuleOptions.contains(option)) {
            error =
                "--replay takes only --module, --rom, --clock-factor, --show and --png, not --" +
                option;
            return false;
        }
    }
    return true;
}

// The settings' chip, module (with its layout), ROM and cable, before the options that beat them.
bool takeSettings(const QString& path, TSendOptions& options, QString& error) {
    // Nothing in options is changed before the settings have been read successfully, so a bad file
    // leaves the defaults in place.
    const TDisplaySettingsRead read = ReadDisplaySettings(path);
    if (!read.setup) {
        error = read.error;
        return false;
    }
    options.device = TDeviceName{read.setup->openBy, read.setup->device};
    options.standIn = SimulatedStandIn(*read.setup);
    options.moduleName = read.setup->moduleName;
    // The result is used without a check, so the module name in the setup has to be one
    // FindModuleGeometry() knows.
    takeModuleLayout(*FindModuleGeometry(options.moduleName), options);
    options.rom = read.setup->rom;
    options.wiring = read.setup->wiring;
    return true;
}

// Runs after takeSettings(), so each option given replaces the value from the settings and the
// others keep it. The steps depend on their order: whole layouts are set before single fields of
// them, and the ROM is known before the text is converted.
bool readValues(const TCommandLine& line, TSendOptions& options, QString& error) {
    options.simulate = line.isSet("simulate");
    // A layout given cell by cell starts from the default one, not from the settings' module.
    if (line.isSet("line-length") || line.isSet("single-line")) {
        takeModuleLayout(*FindModuleGeometry(DefaultModuleName), options);
    }
    // Only after the default layout was put in above, which would otherwise set the field again.
    // With --single-line alone, the line length stays that of the default module.
    if (line.isSet("single-line")) options.doubleLine = false;
    options.clear = line.isSet("clear");
    options.show = line.isSet("show");
    if (!line.fileName("capture", options.capturePath, error) ||
        !line.fileName("replay", options.replayPath, error) ||
        !line.fileName("png", options.pngPath, error))
        return false;
    std::optional<TDeviceName> device;
    std::optional<QString> moduleName;
    if (!ReadDeviceOptions(line, device, error) || !ReadModuleOption(line, moduleName, error))
        return false;
    // The way of opening and the name are replaced as a pair, so a serial number from the options
    // is never combined with the settings' way of opening.
    if (device) options.device = *device;
    // Tells a module named on the command line from one that is merely the default: a replay
    // passes the name on only in the first case.
    options.moduleGiven = moduleName.has_value();
    if (moduleName) {
        options.moduleName = *moduleName;
        // Cannot undo --line-length or --single-line, since checkCombination() has already refused
        // them beside --module.
        takeModuleLayout(*FindModuleGeometry(*moduleName), options);
    }
    // The ROM before the text, whose letters go to its codes.
    return (!line.isSet("rom") || parseRom(line.value("rom"), options.rom, error)) &&
           (!line.isSet("clock-factor") ||
            parseClockFactor(line.value("clock-factor"), options.clockFactor, error)) &&
           (!line.isSet("line-length") ||
            parseLineLength(line.value("line-length"), options.lineLength, error)) &&
           (!line.isSet("wiring") || parseWiring(line.value("wiring"), options.wiring, error)) &&
           (!line.isSet("backlight") ||
            parseBacklight(line.value("backlight"), options.backlight, error)) &&
           (!line.isSet("text") || parseText(line.value("text"), options.rom,
                                             line.isSet("replace-unknown"), options.text, error)) &&
           (!line.isSet("hex") || parseHex(line.value("hex"), options.text, error)) &&
           (!line.isSet("glyphs") || loadGlyphs(line.value("glyphs"), options.glyphs, error));
}

}  // namespace

// On any outcome but Run, options may be only partly filled and message is what the caller should
// show. An empty settingsPath means that no settings are read.
TParseOutcome ParseSendOptions(const QStringList& arguments, TSendOptions& options,
                               QString& message, const QString& settingsPath) {
    TCommandLine line(Program, synopsis(),
                      "Opens the display (which shows its welcome text), then sets the backlight, "
                      "loads the\ncustom glyphs, clears and shows the text, in that order, and "
                      "closes it again.\nWith --replay, feeds a capture's chip calls to an "
                      "emulated module instead.",
                      "Exit status: 0 done, 1 a write to the chip failed, 2 usage error, device "
                      "inaccessible,\nor a file that cannot be read or written.\n");
    addOptions(line);
    const TParseOutcome outcome = line.parse(arguments, message);
    // The parser has already dealt with these outcomes and written the message, so none of the
    // checks below are made and no settings file is read.
    if (outcome != TParseOutcome::Run) return outcome;
    QString error;
    // A replay leaves the settings out, so its ROM and clock factor come from the command line or
    // the defaults and the result does not depend on the user's own display.
    const bool withSettings =
        !settingsPath.isEmpty() && !line.isSet("no-settings") && !line.isSet("replay");
    // The order matters: a contradictory command line is refused before any file is opened, and
    // the settings are taken before the options that override them. A failure in any of the three
    // steps ends as a usage error.
    if (!checkCombination(line, error) ||
        (withSettings && !takeSettings(settingsPath, options, error)) ||
        !readValues(line, options, error))
        return line.usageError(error, message);
    return TParseOutcome::Run;
}
