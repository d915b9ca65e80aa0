#include "module/character_rom.h"

#include <utility>

namespace {

const std::pair<const char*, TCharacterRom> RomNames[] = {
    {DefaultCharacterRomName, TCharacterRom::A00},
    {"a02", TCharacterRom::A02},
};

}  // namespace

QStringList CharacterRomNames() {
    QStringList names;
    for (const auto& [name, rom] : RomNames) names << name;
    return names;
}

std::optional<TCharacterRom> CharacterRomNamed(const QString& name) {
    for (const auto& [known, rom] : RomNames) {
        if (name == QLatin1String(known)) return rom;
    }
    return std::nullopt;
}
