#include "display/module_characters.h"

#include <QList>

#include <utility>

namespace {

using TCodeOf = std::pair<char32_t, std::uint8_t>;

// The glyph table's codes: Ł Ń Ś Ą Ć Ż (Ź shares it) Ę Ó.
constexpr TCodeOf PolishGlyphs[] = {
    {U'Ł', 0}, {U'ł', 0}, {U'Ń', 1}, {U'ń', 1}, {U'Ś', 2}, {U'ś', 2},
    {U'Ą', 3}, {U'ą', 3}, {U'Ć', 4}, {U'ć', 4}, {U'Ż', 5}, {U'ż', 5},
    {U'Ź', 5}, {U'ź', 5}, {U'Ę', 6}, {U'ę', 6}, {U'Ó', 7}, {U'ó', 7},
};

// Where the A00 ROM holds a character outside plain ASCII, or differs from ASCII: 0x5C is a
// yen sign and 0x7E, 0x7F are arrows, so backslash and tilde get near signs.
constexpr TCodeOf RomCells[] = {
    {U'\\', 0xA4}, {U'~', '-'},   {U'¥', 0x5C},      {U'→', 0x7E},      {U'←', 0x7F},
    {U'·', 0xA5},  {U'°', 0xDF},  {U'α', 0xE0},      {U'ä', 0xE1},      {U'β', 0xE2},
    {U'ß', 0xE2},  {U'ε', 0xE3},  {U'\u03BC', 0xE4}, {U'\u00B5', 0xE4}, {U'σ', 0xE5},
    {U'ρ', 0xE6},  {U'√', 0xE8},  {U'¢', 0xEC},      {U'£', 0xED},      {U'ñ', 0xEE},
    {U'ö', 0xEF},  {U'θ', 0xF2},  {U'∞', 0xF3},      {U'\u03A9', 0xF4}, {U'\u2126', 0xF4},
    {U'ü', 0xF5},  {U'Σ', 0xF6},  {U'∑', 0xF6},      {U'π', 0xF7},      {U'千', 0xFA},
    {U'万', 0xFB}, {U'円', 0xFC}, {U'÷', 0xFD},      {U'█', 0xFF},      {U'“', '"'},
    {U'”', '"'},   {U'„', '"'},   {U'‘', '\''},      {U'’', '\''},      {U'–', '-'},
};

constexpr char32_t FirstPrintable = 0x20;
constexpr char32_t LastRomAscii = 0x7D;
// Half-width katakana sit in the ROM in Unicode's order, from 0xA1.
constexpr char32_t FirstHalfWidthKana = 0xFF61;
constexpr char32_t LastHalfWidthKana = 0xFF9F;
constexpr std::uint8_t FirstRomKana = 0xA1;

std::optional<std::uint8_t> Find(const auto& table, char32_t character) {
    for (const auto& [from, code] : table) {
        if (from == character) return code;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> ExactCode(char32_t character) {
    if (auto code = Find(PolishGlyphs, character)) return code;
    if (auto code = Find(RomCells, character)) return code;
    if (character >= FirstPrintable && character <= LastRomAscii) {
        return static_cast<std::uint8_t>(character);
    }
    if (character >= FirstHalfWidthKana && character <= LastHalfWidthKana) {
        return static_cast<std::uint8_t>(FirstRomKana + (character - FirstHalfWidthKana));
    }
    return std::nullopt;
}

// A letter without its accents (é, Ä, Č) or a letter's compatibility form (ﬁ, ｗ), when that is
// an ASCII letter; any space as a space. Other characters are left alone: the decomposition of
// ½ starts with 1, which would be a wrong result rather than a near one.
std::optional<std::uint8_t> NearSign(char32_t character) {
    if (QChar::isSpace(character)) return ' ';
    if (!QChar::isLetter(character)) return std::nullopt;
    const QString decomposed =
        QString::fromUcs4(&character, 1).normalized(QString::NormalizationForm_KD);
    const QChar base = decomposed.at(0);
    if (base.unicode() > LastRomAscii || !base.isLetter()) return std::nullopt;
    return static_cast<std::uint8_t>(base.unicode());
}

}  // namespace

std::optional<std::uint8_t> ModuleCode(char32_t character) {
    if (auto code = ExactCode(character)) return code;
    return NearSign(character);
}

QByteArray ToModuleCodes(const QString& text) {
    QByteArray codes;
    for (const char32_t character : text.toUcs4()) {
        codes += static_cast<char>(ModuleCode(character).value_or(NoModuleCode));
    }
    return codes;
}
