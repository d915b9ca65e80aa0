// What a typed text becomes on the module: the codes of its character generator. The window's
// text field and ftlcd-send --text convert through this map; TFtLcd itself sends its text byte
// for byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Shown for a character that has no code and no near sign.
inline constexpr char NoModuleCode = '?';

// The module's code for one character: a custom glyph (0-7, the Polish letters of the glyph
// table, small letters on their capital's glyph), a cell of the A00 character ROM, or a near
// sign (an ASCII letter without its accent, '\' as the ROM's small slanted stroke 0xA4, '~' as
// '-'); none for anything else.
std::optional<std::uint8_t> ModuleCode(char32_t character);

// Every character's code, NoModuleCode for one that has none.
QByteArray ToModuleCodes(const QString& text);
