#include "display/bitbang_encoder.h"

namespace bitbang {

namespace {

constexpr std::uint8_t Space = 0x20;

// One nibble (in its low bits) on the data lines: the data byte, E high, E low.
void appendNibble(const TCableWiring& wiring, std::uint8_t& port, std::uint8_t nibble,
                  QByteArray& stream) {
    port = static_cast<std::uint8_t>((port & ~wiring.dataLines()) | wiring.onDataLines(nibble));
    stream += static_cast<char>(port);
    port |= wiring.enableLine();
    stream += static_cast<char>(port);
    port &= static_cast<std::uint8_t>(~wiring.enableLine());
    stream += static_cast<char>(port);
}

// Sets a RAM address, then sends count bytes of data from first on, padding past its end.
void appendRamWrite(const TCableWiring& wiring, std::uint8_t& port, std::uint8_t setAddress,
                    const QByteArray& data, qsizetype first, qsizetype count, std::uint8_t padding,
                    QByteArray& stream) {
    InstructionMode(wiring, port, stream);
    SendByte(wiring, port, setAddress, stream);
    DataMode(wiring, port, stream);
    for (qsizetype i = first; i < first + count; ++i) {
        SendByte(wiring, port, i < data.size() ? static_cast<std::uint8_t>(data[i]) : padding,
                 stream);
    }
}

// Lines of lineLength cells in a text stream: the single-line layout's one, the double-line
// layout's two, or four when LinesNum asks for them.
int TextLines(bool doubleLine, int linesNum) {
    constexpr int FourLines = 4;
    if (!doubleLine) return 1;
    return linesNum == FourLines ? FourLines : 2;
}

// DDRAM address of a text line's first cell, lines counted from 0: the two lines of the
// double-line layout at 0x00 and 0x40, then the next two continuing them, lineLength on.
std::uint8_t LineAddress(int line, int lineLength) {
    const int start = line % 2 == 0 ? 0 : hd44780::SecondLineAddress;
    return static_cast<std::uint8_t>(start + line / 2 * lineLength);
}

// Lines first to first + count - 1, their cells taken from text on, the first line's first.
void appendLines(const TCableWiring& wiring, std::uint8_t& port, const QByteArray& text, int first,
                 int count, int lineLength, QByteArray& stream) {
    for (int line = first; line < first + count; ++line) {
        const auto setAddress =
            static_cast<std::uint8_t>(hd44780::SetDDRamAddress | LineAddress(line, lineLength));
        appendRamWrite(wiring, port, setAddress, text, qsizetype{line - first} * lineLength,
                       lineLength, Space, stream);
    }
}

}  // namespace

void SendByte(const TCableWiring& wiring, std::uint8_t& port, std::uint8_t b, QByteArray& stream) {
    appendNibble(wiring, port, static_cast<std::uint8_t>(b >> 4), stream);
    appendNibble(wiring, port, b, stream);
    stream.append(SettleRepeats, static_cast<char>(port));
}

void InstructionMode(const TCableWiring& wiring, std::uint8_t& port, QByteArray& stream) {
    port &= static_cast<std::uint8_t>(~wiring.registerSelectLine());
    stream += static_cast<char>(port);
}

void DataMode(const TCableWiring& wiring, std::uint8_t& port, QByteArray& stream) {
    port |= wiring.registerSelectLine();
    stream += static_cast<char>(port);
}

QByteArray InitStream(const TCableWiring& wiring, std::uint8_t& port) {
    using namespace hd44780;
    QByteArray stream;
    InstructionMode(wiring, port, stream);
    for (int i = 0; i < 3; ++i) SendByte(wiring, port, FunctionSet | TwoLines, stream);
    SendByte(wiring, port, EntryModeSet | EntryIncrement, stream);
    SendByte(wiring, port, DisplayControl | DisplayOn, stream);
    SendByte(wiring, port, ClearDisplay, stream);
    return stream;
}

QByteArray TextStream(const TCableWiring& wiring, std::uint8_t& port, const QByteArray& text,
                      int lineLength, bool doubleLine, int linesNum) {
    QByteArray stream;
    appendLines(wiring, port, text, 0, TextLines(doubleLine, linesNum), lineLength, stream);
    return stream;
}

int TextRows(bool doubleLine, int linesNum) {
    return TextLines(doubleLine, linesNum) / LinesPerRow(doubleLine, linesNum);
}

int LinesPerRow(bool doubleLine, int linesNum) {
    return doubleLine && linesNum == 1 ? 2 : 1;
}

QByteArray RowStream(const TCableWiring& wiring, std::uint8_t& port, const QByteArray& cells,
                     int row, int lineLength, bool doubleLine, int linesNum) {
    QByteArray stream;
    const int lines = LinesPerRow(doubleLine, linesNum);
    appendLines(wiring, port, cells, row * lines, lines, lineLength, stream);
    return stream;
}

QByteArray GlyphStream(const TCableWiring& wiring, std::uint8_t& port, const QByteArray& glyphs) {
    QByteArray stream;
    appendRamWrite(wiring, port, hd44780::SetCGRamAddress, glyphs, 0, CGRamBytes, 0, stream);
    return stream;
}

std::uint8_t BacklightByte(const TCableWiring& wiring, std::uint8_t& port, bool on) {
    port = static_cast<std::uint8_t>((port & ~wiring.backlightLine()) | wiring.backlightLevel(on));
    return port;
}

QByteArray IdleFill(std::uint8_t port) {
    return QByteArray(IdleFillBytes, static_cast<char>(port));
}

}  // namespace bitbang
