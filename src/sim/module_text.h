// The module as lines of text, for a terminal: one line per display row, then the backlight
// and display state, then a line for each kind of fault that happened, with its count and
// first positions.
//
// Cells: codes 0x20-0x7D as their ASCII character, except 0x5C (a yen sign in the character
// ROM); the custom glyphs 0x00-0x07 as \0..\7; every other code as \xHH (upper-case hex).
// No cell is ever a bare backslash, so the escapes cannot be misread.
#pragma once

#include "sim/lcd_module.h"

#include <QString>

QString CellText(std::uint8_t code);
QString ModuleText(const TLcdModule& module);
