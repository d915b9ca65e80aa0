// Turns controller instructions and character codes into the port bytes the FT232 clocks out
// on its lines. Works in memory only: each recipe appends to a stream and updates the port
// image, the byte that mirrors the eight lines as last appended. Each takes the cable's wiring
// (device/cable_wiring.h), which says on which bits the lines are: the recipe is the same for
// every cable, only where its bits land differs.
#pragma once

#include "device/cable_wiring.h"

#include <QByteArray>
#include <cstdint>

namespace bitbang {

// Before the first stream: the data lines and RS high, E low, the backlight off, the spare
// lines low (0xFA on the tool's own cable).
constexpr std::uint8_t InitialPortImage(const TCableWiring& wiring) {
    return static_cast<std::uint8_t>(wiring.dataLines() | wiring.registerSelectLine() |
                                     wiring.backlightLevel(false));
}
constexpr int SettleRepeats = 40;
constexpr int BytesPerControllerByte = 2 * 3 + SettleRepeats;
constexpr int IdleFillBytes = 64;
constexpr int CGRamBytes = 64;

// HD44780 instructions the display component sends.
namespace hd44780 {
constexpr std::uint8_t ClearDisplay = 0x01;
constexpr std::uint8_t EntryModeSet = 0x04;
constexpr std::uint8_t EntryIncrement = 0x02;
constexpr std::uint8_t DisplayControl = 0x08;
constexpr std::uint8_t DisplayOn = 0x04;
constexpr std::uint8_t FunctionSet = 0x20;
constexpr std::uint8_t TwoLines = 0x08;  // with the 4-bit bus bit (0x10) clear
constexpr std::uint8_t SetCGRamAddress = 0x40;
constexpr std::uint8_t SetDDRamAddress = 0x80;
constexpr std::uint8_t SecondLineAddress = 0x40;
}  // namespace hd44780

// One controller byte, high nibble first: three port bytes a nibble (data, E high, E low)
// and the settle bytes. Instruction or data depends only on RS as already set in port.
void SendByte(const TCableWiring& wiring, std::uint8_t& port, std::uint8_t b, QByteArray& stream);
void InstructionMode(const TCableWiring& wiring, std::uint8_t& port, QByteArray& stream);
void DataMode(const TCableWiring& wiring, std::uint8_t& port, QByteArray& stream);

// Function set (three times), entry mode, display on, clear: 277 bytes.
QByteArray InitStream(const TCableWiring& wiring, std::uint8_t& port);
// lineLength cells at DDRAM 0x00, and as many again at 0x40 in the double-line layout; with
// linesNum 4 the double-line layout goes on with two more lines, at lineLength and at
// 0x40 + lineLength (rows 3 and 4 of a 20x4 module). The single-line layout writes its one line
// whatever linesNum says. Short texts are padded with spaces, long ones cut.
QByteArray TextStream(const TCableWiring& wiring, std::uint8_t& port, const QByteArray& text,
                      int lineLength, bool doubleLine, int linesNum = 1);
// The module rows of that layout: one for the single-line layout and for the double-line one
// with linesNum 1 (a 16x1 module's row is both its lines), else one a line.
int TextRows(bool doubleLine, int linesNum);
// The lines of TextStream's layout that make up one of its rows.
int LinesPerRow(bool doubleLine, int linesNum);
// One row of that layout alone, 0 first: each of its lines' DDRAM address and cells, as
// TextStream writes them; cells are the row's own, padded with spaces or cut. No other
// instruction: the rest of the display stays as it is.
QByteArray RowStream(const TCableWiring& wiring, std::uint8_t& port, const QByteArray& cells,
                     int row, int lineLength, bool doubleLine, int linesNum);
// Exactly 64 bytes of CGRAM from address 0; missing bytes are 0, extra ones dropped.
QByteArray GlyphStream(const TCableWiring& wiring, std::uint8_t& port, const QByteArray& glyphs);
// The single port byte with the backlight line set for on or off; a byte, not a stream, so
// switching the backlight allocates nothing.
std::uint8_t BacklightByte(const TCableWiring& wiring, std::uint8_t& port, bool on);
QByteArray IdleFill(std::uint8_t port);

}  // namespace bitbang
