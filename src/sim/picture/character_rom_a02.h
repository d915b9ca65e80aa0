// The A02 ROM's own patterns, beside the ASCII it shares with A00 (character_rom.h).
#pragma once

#include "sim/picture/character_rom.h"

#include <optional>

// The pattern of a code where A02 differs from A00's ASCII: 0x10-0x1F, 0x5C, 0x7E-0xFF. None for
// the codes both ROMs draw alike and for the CGRAM codes.
std::optional<TGlyphRows> A02OwnRows(std::uint8_t code);
