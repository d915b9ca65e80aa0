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

QByteArray TextStream(std::uint8_t& port, const QByteArray& text, int lineLength, bool doubleLine) {
    using namespace hd44780;
    QByteArray stream;
    appendRamWrite(port, SetDDRamAddress, text, 0, lineLength, Space, stream);
    if (doubleLine) {
        appendRamWrite(port, SetDDRamAddress | SecondLineAddress, text, lineLength, lineLength,
                       Space, stream);
    }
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
