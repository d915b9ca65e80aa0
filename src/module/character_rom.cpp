/*
 * One table feeds both the list of names and the lookup, so a ROM added to it is offered and
 * accepted alike.
 */
#include "module/character_rom.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

const std::pair<const char*, TCharacterRom> RomNames[] = {
    {DefaultCharacterRomName, TCharacterRom::A00},
    {"a02", TCharacterRom::A02},
};

constexpr char32_t FirstLatin1 = 0xA1;
constexpr char32_t LastLatin1 = 0xFF;
constexpr char32_t Latin1Elsewhere[] = {0xA8, 0xAC, 0xAD, 0xAF, 0xB4, 0xB8};

}  // namespace

QStringList CharacterRomNames() {
    QStringList names;
    for (const auto& [name, rom] : RomNames) names << name;
    return names;
}

// The comparison is exact and case-sensitive: "a02" gives A02, while "A02" gives none.
std::optional<TCharacterRom> CharacterRomNamed(const QString& name) {
    for (const auto& [known, rom] : RomNames) {
        if (name == QLatin1String(known)) return rom;
    }
    return std::nullopt;
}

// 0xE9 is in range and unlisted, so true; 0xB4 is in range but listed, so false.
bool A02HoldsLatin1At(char32_t code) {
    return code >= FirstLatin1 && code <= LastLatin1 &&
           std::ranges::find(Latin1Elsewhere, code) == std::end(Latin1Elsewhere);
}
