// The HD44780's character ROMs, A00 ("Japanese standard") and A02 ("European standard"): what
// each character code looks like.
#pragma once

#include "module/character_rom.h"

#include <array>
#include <cstdint>

// One character's eight dot rows, top first; a row's low five bits are its dots, bit 4 leftmost.
// Row 8 is the cursor line, empty for nearly every ROM character.
using TGlyphRows = std::array<std::uint8_t, 8>;

constexpr int GlyphColumns = 5;
constexpr int GlyphRowCount = 8;
constexpr int CgramGlyphCount = 8;

// Codes 0x00-0x0F address CGRAM (8-15 mirror 0-7), not the ROM.
constexpr bool IsCgramCode(std::uint8_t code) {
    return code < 0x10;
}

// The pattern of a code in the ROM named; blank for the CGRAM codes and for the codes the ROM
// leaves empty (on A00 0x10-0x1F, 0x80-0xA0 and 0xFE; A02 fills every code from 0x10).
TGlyphRows CharacterRomRows(std::uint8_t code, TCharacterRom rom = TCharacterRom::A00);
