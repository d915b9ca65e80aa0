/*
 * Writes a module's state as plain text. ModuleText takes one view for the cells and the on/off
 * lines, then one set of faults, and leaves out the kinds that did not happen. CellText turns a
 * single code into a character or an escape, depending on the ROM.
 */
#include "sim/module_text.h"

#include <utility>

namespace {

constexpr std::uint8_t FirstPrintable = 0x20;
constexpr std::uint8_t LastPrintable = 0x7D;
constexpr std::uint8_t A02Tilde = 0x7E;
// A yen sign on A00, and on A02 a backslash, which would read as an escape.
constexpr std::uint8_t YenOrBackslash = 0x5C;
constexpr std::uint8_t LastCustomGlyph = 0x07;

QString onOff(bool on) {
    return on ? "on" : "off";
}

QString positionText(const TFaultPosition& position, long long powerOnNs) {
    // Counted from power-on rather than on the host's clock: 2,500,000 ns after it reads 2.500 ms.
    const double ms = static_cast<double>(position.timeNs - powerOnNs) / 1e6;
    return QString("byte %1 at %2 ms").arg(position.byteIndex).arg(ms, 0, 'f', 3);
}

QString faultLine(const QString& what, const TFaultRecord& record, long long powerOnNs) {
    QStringList positions;
    for (const TFaultPosition& position : record.first()) {
        positions << positionText(position, powerOnNs);
    }
    // The record counts on after it stops keeping positions, so a count above the number kept
    // means some are not listed.
    const QString more =
        record.count() > static_cast<long long>(record.first().size()) ? ", ..." : "";
    return QString("%1: %2 (first: %3%4)\n")
        .arg(what)
        .arg(record.count())
        .arg(positions.join(", "), more);
}

}  // namespace

QString CellText(std::uint8_t code, TCharacterRom rom) {
    if (code <= LastCustomGlyph) return QString("\\%1").arg(code);
    const bool onA02 = rom == TCharacterRom::A02;
    // Without the A02 ROM, 0x7E fails both tests and comes out as \x7E.
    if ((code >= FirstPrintable && code <= LastPrintable && code != YenOrBackslash) ||
        (onA02 && (code == A02Tilde || A02HoldsLatin1At(code)))) {
        // Works because these codes equal the Unicode values of their characters, in ASCII and
        // Latin-1 alike.
        return QString(QChar(code));
    }
    // Padded to two digits, so 0x8 reads \x08. Only the digits are made upper-case; the x stays
    // small.
    return "\\x" + QString::number(code, 16).toUpper().rightJustified(2, '0');
}

QString ModuleText(const TLcdModule& module) {
    const TModuleView view = module.view();
    QString text;
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            // Cells are stored row by row: row 1, column 3 of a 16-column module is cell 19.
            const int cell = row * view.columns + column;
            text += CellText(view.cells[static_cast<std::size_t>(cell)], view.rom);
        }
        text += '\n';
    }
    text += "backlight: " + onOff(view.backlightOn) + "\n";
    text += "display: " + onOff(view.displayOn) + "\n";
    // Must stay a named local: the table below holds pointers into it.
    const TModuleFaults faults = module.faults();
    const long long powerOn = module.powerOnNs();
    const std::pair<QString, const TFaultRecord*> kinds[] = {
        {"lost strobes (controller busy)", &faults.lostStrobes},
        {QString("timing faults (E high under %1 ns)").arg(THd44780Controller::MinEnableHighNs),
         &faults.shortEnablePulses},
        {"bytes written outside bit-bang mode", &faults.bytesOutsideBitBang},
    };
    for (const auto& [what, record] : kinds) {
        if (record->count() > 0) text += faultLine(what, *record, powerOn);
    }
    return text;
}
