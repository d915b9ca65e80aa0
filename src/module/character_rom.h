// Which character ROM the module's HD44780 carries: the datasheet's "ROM code". A00
// ("Japanese standard") has katakana and Greek above ASCII; A02 ("European standard") has
// Latin-1's accented letters, some Cyrillic and Greek, and symbols in 0x10-0x1F.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class TCharacterRom { A00, A02 };

inline constexpr char DefaultCharacterRomName[] = "a00";

// The names [display] rom and --rom take, in the table's order: a00, a02.
QStringList CharacterRomNames();
// None for a name that is not one of CharacterRomNames().
std::optional<TCharacterRom> CharacterRomNamed(const QString& name);

// Whether the A02 ROM holds Latin-1's character of this code point at the same code: every one
// from ¡ (0xA1) to ÿ but six, whose places hold other signs (the diaeresis, the not sign, the
// soft hyphen, the macron, the acute accent and the cedilla have no pattern of their own).
bool A02HoldsLatin1At(char32_t code);
