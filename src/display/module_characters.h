// What a typed text becomes on the module: the codes of its character generator. The window's
// text field and ftlcd-send --text convert through this map; TFtLcd itself sends its text byte
// for byte.
#pragma once

#include "module/character_rom.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Shown for a character that has no code and no near sign.
inline constexpr char NoModuleCode = '?';

// The module's code for one character: a custom glyph (0-7, the Polish letters of the glyph
// table, small letters on their capital's glyph, with either ROM), a cell of the character ROM
// named, or a near sign (an ASCII letter without its accent; on A00 '\' as the ROM's small
// slanted stroke 0xA4 and '~' as '-'; typographic quotes and dashes as their ASCII signs where
// the ROM has none); none for anything else.
std::optional<std::uint8_t> ModuleCode(char32_t character, TCharacterRom rom = TCharacterRom::A00);

// Every character's code, NoModuleCode for one that has none.
QByteArray ToModuleCodes(const QString& text, TCharacterRom rom = TCharacterRom::A00);
