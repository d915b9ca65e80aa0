#include <gtest/gtest.h>

#include <set>

#include "sim/picture/character_rom.h"

namespace {

bool IsBlank(const TGlyphRows& rows) {
    for (auto row : rows)
        if (row != 0) return false;
    return true;
}

struct TKnownGlyph {
    std::uint8_t code;
    const char* name;
    TGlyphRows rows;
};

// Codes whose place in the A00 table is easy to get wrong: where it departs from ASCII, the first
// katakana, a Greek letter and the block used for bar graphs.
const TKnownGlyph KnownGlyphs[] = {
    {'A', "A", {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x00}},
    {'0', "zero", {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E, 0x00}},
    {0x5C, "yen sign", {0x11, 0x0A, 0x1F, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {0x7E, "right arrow", {0x00, 0x04, 0x02, 0x1F, 0x02, 0x04, 0x00, 0x00}},
    {0x7F, "left arrow", {0x00, 0x04, 0x08, 0x1F, 0x08, 0x04, 0x00, 0x00}},
    {0xB1, "katakana a", {0x1F, 0x01, 0x05, 0x06, 0x04, 0x04, 0x08, 0x00}},
    {0xE4, "mu", {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x1D, 0x10}},
    {0xFF, "full block", {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}},
};

TEST(CharacterRom, KnownGlyphsSitAtTheirCodes) {
    for (const auto& known : KnownGlyphs)
        EXPECT_EQ(CharacterRomRows(known.code), known.rows) << known.name;
}

TEST(CharacterRom, EveryFilledCodeDrawsSomething) {
    const std::pair<int, int> filledRanges[] = {{0x21, 0x7F}, {0xA1, 0xFD}, {0xFF, 0xFF}};
    for (auto [first, last] : filledRanges)
        for (int code = first; code <= last; ++code)
            EXPECT_FALSE(IsBlank(CharacterRomRows(static_cast<std::uint8_t>(code))))
                << std::hex << code;
}

TEST(CharacterRom, CgramAndEmptyCodesAreBlank) {
    const std::pair<int, int> blankRanges[] = {{0x00, 0x20}, {0x80, 0xA0}, {0xFE, 0xFE}};
    for (auto [first, last] : blankRanges)
        for (int code = first; code <= last; ++code)
            EXPECT_TRUE(IsBlank(CharacterRomRows(static_cast<std::uint8_t>(code))))
                << std::hex << code;
}

// A shifted or duplicated line in the table shows up as two codes drawing the same picture. The
// one true pair: the katakana prolonged sound mark is drawn as the hyphen.
TEST(CharacterRom, NoTwoCodesShareAPicture) {
    constexpr std::uint8_t ProlongedSoundMark = 0xB0;
    EXPECT_EQ(CharacterRomRows(ProlongedSoundMark), CharacterRomRows('-'));
    std::set<TGlyphRows> seen;
    for (int code = 0x21; code <= 0xFF; ++code) {
        const TGlyphRows rows = CharacterRomRows(static_cast<std::uint8_t>(code));
        if (IsBlank(rows) || code == ProlongedSoundMark) continue;
        EXPECT_TRUE(seen.insert(rows).second) << std::hex << code;
    }
}

TEST(CharacterRom, PatternsUseOnlyFiveDotsARow) {
    for (int code = 0; code <= 0xFF; ++code)
        for (auto row : CharacterRomRows(static_cast<std::uint8_t>(code)))
            EXPECT_EQ(row & ~0x1F, 0) << std::hex << code;
}

// The A02 ROM fills every code from 0x10 but the space, shares A00's ASCII where it has it, and
// a shifted or duplicated line of its table shows up as two codes drawing the same picture.
TEST(CharacterRom, A02FillsEveryCodeOnceAndSharesA00sAscii) {
    constexpr std::uint8_t Backslash = 0x5C;
    std::set<TGlyphRows> seen;
    for (int code = 0x10; code <= 0xFF; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        const TGlyphRows rows = CharacterRomRows(byte, TCharacterRom::A02);
        if (code == ' ') {
            EXPECT_TRUE(IsBlank(rows));
            continue;
        }
        EXPECT_FALSE(IsBlank(rows)) << std::hex << code;
        EXPECT_TRUE(seen.insert(rows).second) << std::hex << code;
        if (code > ' ' && code < 0x7E && code != Backslash) {
            EXPECT_EQ(rows, CharacterRomRows(byte)) << std::hex << code;
        }
        for (auto row : rows) EXPECT_EQ(row & ~0x1F, 0) << std::hex << code;
    }
    for (int code = 0; code < 0x10; ++code)
        EXPECT_TRUE(IsBlank(CharacterRomRows(static_cast<std::uint8_t>(code), TCharacterRom::A02)));
}

}  // namespace
