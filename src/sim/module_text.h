// The module as lines of text, for a terminal: one line per display row, then the backlight
// and display state, then a line for each kind of fault that happened, with its count and
// first positions.
//
// Cells: codes 0x20-0x7D as their ASCII character, except 0x5C (a yen sign in the A00 ROM, a
// backslash in the A02 ROM); on an A02 module also 0x7E as its tilde and the Latin-1 letters
// and signs it holds at their own codes (A02HoldsLatin1At) as themselves; the custom glyphs
// 0x00-0x07 as \0..\7; every other code as \xHH (upper-case hex). No cell is ever a bare
// backslash, so the escapes cannot be misread.
#pragma once

#include "sim/lcd_module.h"

#include <QString>

QString CellText(std::uint8_t code, TCharacterRom rom = TCharacterRom::A00);
QString ModuleText(const TLcdModule& module);
