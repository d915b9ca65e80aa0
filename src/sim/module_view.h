// What a display module shows at one moment: enough to draw it, nothing of how it got there.
#pragma once

#include "module/character_rom.h"

#include <array>
#include <cstdint>
#include <vector>

struct TModuleView {
    int columns = 16;
    int rows = 1;
    // Character code of each visible cell, row by row (columns * rows entries).
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(16, 0x20);
    // The controller's CGRAM: eight glyphs of eight rows, low five bits the dots, bit 4 leftmost.
    std::array<std::uint8_t, 64> cgram{};
    bool displayOn = false;
    bool backlightOn = false;
    // Visible cell the cursor stands under, -1 when the cursor is off or out of sight.
    int cursorCell = -1;
    bool cursorBlinks = false;
    // The ROM the module's controller draws its codes from.
    TCharacterRom rom = TCharacterRom::A00;
};
