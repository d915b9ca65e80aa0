#include "display/bitbang_encoder.h"

#include "device/cable_wiring.h"

namespace bitbang {

namespace {

constexpr std::uint8_t Space = 0x20;

void appendNibble(std::uint8_t& port, std::uint8_t nibbleOnDataLines, QByteArray& stream) {
    port = static_cast<std::uint8_t>((port & ~cable::DataLines) | nibbleOnDataLines);
    stream += static_cast<char>(port);
    port |= cable::EnableLine;
    stream += static_cast<char>(port);
    port &= static_cast<std::uint8_t>(~cable::EnableLine);
    stream += static_cast<char>(port);
}

// Sets a RAM address, then sends count bytes of data from first on, padding past its end.
void appendRamWrite(std::uint8_t& port, std::uint8_t setAddress, const QByteArray& data,
                    qsizetype first, qsizetype count, std::uint8_t padding, QByteArray& stream) {
    InstructionMode(port, stream);
    SendByte(port, setAddress, stream);
    DataMode(port, stream);
    for (qsizetype i = first; i < first + count; ++i) {
        SendByte(port, i < data.size() ? static_cast<std::uint8_t>(data[i]) : padding, stream);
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
void appendLines(std::uint8_t& port, const QByteArray& text, int first, int count, int lineLength,
                 QByteArray& stream) {
    for (int line = first; line < first + count; ++line) {
        const auto setAddress =
            static_cast<std::uint8_t>(hd44780::SetDDRamAddress | LineAddress(line, lineLength));
        appendRamWrite(port, setAddress, text, qsizetype{line - first} * lineLength, lineLength,
                       Space, stream);
    }
}

}  // namespace

void SendByte(std::uint8_t& port, std::uint8_t b, QByteArray& stream) {
    appendNibble(port, b & cable::DataLines, stream);
    appendNibble(port, static_cast<std::uint8_t>(b << 4), stream);
    stream.append(SettleRepeats, static_cast<char>(port));
}

void InstructionMode(std::uint8_t& port, QByteArray& stream) {
    port &= static_cast<std::uint8_t>(~cable::RegisterSelectLine);
    stream += static_cast<char>(port);
}

void DataMode(std::uint8_t& port, QByteArray& stream) {
    port |= cable::RegisterSelectLine;
    stream += static_cast<char>(port);
}

QByteArray InitStream(std::uint8_t& port) {
    using namespace hd44780;
    QByteArray stream;
    InstructionMode(port, stream);
    for (int i = 0; i < 3; ++i) SendByte(port, FunctionSet | TwoLines, stream);
    SendByte(port, EntryModeSet | EntryIncrement, stream);
    SendByte(port, DisplayControl | DisplayOn, stream);
    SendByte(port, ClearDisplay, stream);
    return stream;
}

QByteArray TextStream(std::uint8_t& port, const QByteArray& text, int lineLength, bool doubleLine,
                      int linesNum) {
    QByteArray stream;
    appendLines(port, text, 0, TextLines(doubleLine, linesNum), lineLength, stream);
    return stream;
}

int TextRows(bool doubleLine, int linesNum) {
    return TextLines(doubleLine, linesNum) / LinesPerRow(doubleLine, linesNum);
}

int LinesPerRow(bool doubleLine, int linesNum) {
    return doubleLine && linesNum == 1 ? 2 : 1;
}

QByteArray RowStream(std::uint8_t& port, const QByteArray& cells, int row, int lineLength,
                     bool doubleLine, int linesNum) {
    QByteArray stream;
    const int lines = LinesPerRow(doubleLine, linesNum);
    appendLines(port, cells, row * lines, lines, lineLength, stream);
    return stream;
}

QByteArray GlyphStream(std::uint8_t& port, const QByteArray& glyphs) {
    QByteArray stream;
    appendRamWrite(port, hd44780::SetCGRamAddress, glyphs, 0, CGRamBytes, 0, stream);
    return stream;
}

std::uint8_t BacklightByte(std::uint8_t& port, bool on) {
    if (on) {
        port &= static_cast<std::uint8_t>(~cable::BacklightOffLine);
    } else {
        port |= cable::BacklightOffLine;
    }
    return port;
}

QByteArray IdleFill(std::uint8_t port) {
    return QByteArray(IdleFillBytes, static_cast<char>(port));
}

}  // namespace bitbang
