// The encoder on other cables: every stream is the tool's own cable's, each line's bit moved
// to where the cable has it, the backlight at its polarity, the spare lines low.
#include "display/bitbang_encoder.h"
#include "display/glyph_table.h"

#include <gtest/gtest.h>

using namespace bitbang;

namespace {

struct TWiringCase {
    const char* title;
    TCableWiring wiring;
};

void PrintTo(const TWiringCase& c, std::ostream* out) {
    *out << c.title;
}

// A byte for the own cable, with each line's level put on the other cable's bit for it.
std::uint8_t Rewired(std::uint8_t own, const TCableWiring& to) {
    const TCableWiring from = DefaultCableWiring();
    std::uint8_t out = 0;
    for (int line = 0; line < CableLineCount; ++line) {
        if (line == LineBacklight) continue;
        if ((own & (1U << from.bits()[line])) != 0) out |= 1U << to.bits()[line];
    }
    const bool backlightOn = (own & from.backlightLine()) == from.backlightLevel(true);
    return static_cast<std::uint8_t>(out | to.backlightLevel(backlightOn));
}

// Every recipe once, the backlight switched both ways, from the first image on.
QByteArray Session(const TCableWiring& wiring) {
    std::uint8_t port = InitialPortImage(wiring);
    QByteArray stream = IdleFill(port) + InitStream(wiring, port);
    stream += static_cast<char>(BacklightByte(wiring, port, true));
    stream += GlyphStream(wiring, port, GlyphTable());
    stream += TextStream(wiring, port, "NOWE MAILE : 3", 20, true, 4);
    stream += RowStream(wiring, port, "\x01\x02 row", 1, 20, true, 4);
    stream += static_cast<char>(BacklightByte(wiring, port, false));
    stream += TextStream(wiring, port, "USB DISPLAY - KW", 8, true);
    return stream;
}

class WiredStreams : public ::testing::TestWithParam<TWiringCase> {};

TEST_P(WiredStreams, AreTheOwnCablesBytesOnTheCablesBits) {
    const TCableWiring& wiring = GetParam().wiring;
    const QByteArray own = Session(DefaultCableWiring());
    QByteArray expected;
    for (const char byte : own) expected += static_cast<char>(Rewired(byte, wiring));
    EXPECT_EQ(Session(wiring).toHex().toStdString(), expected.toHex().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Cables, WiredStreams,
    ::testing::Values(TWiringCase{"OwnCable", DefaultCableWiring()},
                      TWiringCase{"ControlLinesMovedBacklightHigh",
                                  TCableWiring({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High)},
                      TWiringCase{"DataLinesReversedOnTheLowBits",
                                  TCableWiring({6, 7, 4, 3, 2, 1, 0}, TBacklightActive::Low)},
                      TWiringCase{"DataLinesInterleavedNoBacklight",
                                  TCableWiring({5, 0, 0, 7, 1, 3, 6}, TBacklightActive::None)}),
    [](const auto& info) { return std::string(info.param.title); });

// The bytes themselves on the cable with RS on bit 2, E on bit 3, the backlight on bit 1
// switched on when high: the permutation above is not trusted alone.
TEST(WiredStreams, KnownBytesOnAnotherCable) {
    const TCableWiring wiring({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High);
    std::uint8_t port = InitialPortImage(wiring);
    EXPECT_EQ(port, 0xF4);  // data and RS high, E low, backlight off (low)
    QByteArray stream;
    SendByte(wiring, port, 0x28, stream);
    EXPECT_EQ(stream.left(6).toHex(), QByteArray("242c24848c84"));
    EXPECT_EQ(BacklightByte(wiring, port, true), 0x86);
    EXPECT_EQ(BacklightByte(wiring, port, false), 0x84);
}

}  // namespace
