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
constexpr TCodeOf A00Cells[] = {
    {U'\\', 0xA4}, {U'~', '-'},   {U'¥', 0x5C},      {U'→', 0x7E},      {U'←', 0x7F},
    {U'·', 0xA5},  {U'°', 0xDF},  {U'α', 0xE0},      {U'ä', 0xE1},      {U'β', 0xE2},
    {U'ß', 0xE2},  {U'ε', 0xE3},  {U'\u03BC', 0xE4}, {U'\u00B5', 0xE4}, {U'σ', 0xE5},
    {U'ρ', 0xE6},  {U'√', 0xE8},  {U'¢', 0xEC},      {U'£', 0xED},      {U'ñ', 0xEE},
    {U'ö', 0xEF},  {U'θ', 0xF2},  {U'∞', 0xF3},      {U'\u03A9', 0xF4}, {U'\u2126', 0xF4},
    {U'ü', 0xF5},  {U'Σ', 0xF6},  {U'∑', 0xF6},      {U'π', 0xF7},      {U'千', 0xFA},
    {U'万', 0xFB}, {U'円', 0xFC}, {U'÷', 0xFD},      {U'█', 0xFF},
};

// Where the A02 ROM holds a character outside ASCII and Latin-1's own codes: the symbols of
// 0x10-0x1F, the house at 0x7F, Cyrillic capitals and Greek letters in 0x80-0x9F, and the few
// signs that take a Latin-1 code's place. Its theta is a capital, as A00's is; beta goes on the
// sharp s, as A00 puts the sharp s on beta.
constexpr TCodeOf A02Cells[] = {
    {U'►', 0x10},      {U'◄', 0x11},      {U'“', 0x12}, {U'”', 0x13}, {U'●', 0x16}, {U'↵', 0x17},
    {U'↑', 0x18},      {U'↓', 0x19},      {U'→', 0x1A}, {U'←', 0x1B}, {U'≤', 0x1C}, {U'≥', 0x1D},
    {U'▲', 0x1E},      {U'▼', 0x1F},      {U'⌂', 0x7F}, {U'Б', 0x80}, {U'Д', 0x81}, {U'Ж', 0x82},
    {U'З', 0x83},      {U'И', 0x84},      {U'Й', 0x85}, {U'Л', 0x86}, {U'П', 0x87}, {U'У', 0x88},
    {U'Ц', 0x89},      {U'Ч', 0x8A},      {U'Ш', 0x8B}, {U'Щ', 0x8C}, {U'Ъ', 0x8D}, {U'Ы', 0x8E},
    {U'Э', 0x8F},      {U'α', 0x90},      {U'♪', 0x91}, {U'Г', 0x92}, {U'π', 0x93}, {U'Σ', 0x94},
    {U'∑', 0x94},      {U'σ', 0x95},      {U'♬', 0x96}, {U'τ', 0x97}, {U'Θ', 0x99}, {U'θ', 0x99},
    {U'\u03A9', 0x9A}, {U'\u2126', 0x9A}, {U'δ', 0x9B}, {U'∞', 0x9C}, {U'♥', 0x9D}, {U'ε', 0x9E},
    {U'∩', 0x9F},      {U'ƒ', 0xA8},      {U'Ю', 0xAC}, {U'Я', 0xAD}, {U'₧', 0xB4}, {U'ω', 0xB8},
    {U'β', 0xDF},      {U'\u03BC', 0xB5},
};

// Near signs for typographic punctuation a ROM has no code of its own for.
constexpr TCodeOf PunctuationNearSigns[] = {
    {U'“', '"'},  {U'”', '"'},  {U'„', '"'}, {U'«', '"'}, {U'»', '"'},
    {U'‘', '\''}, {U'’', '\''}, {U'–', '-'}, {U'—', '-'},
};

constexpr char32_t FirstPrintable = 0x20;
constexpr char32_t A00LastAscii = 0x7D;
constexpr char32_t A02LastAscii = 0x7E;
constexpr char16_t LastAsciiLetter = u'z';
// Half-width katakana sit in the A00 ROM in Unicode's order, from 0xA1.
constexpr char32_t FirstHalfWidthKana = 0xFF61;
constexpr char32_t LastHalfWidthKana = 0xFF9F;
constexpr std::uint8_t FirstRomKana = 0xA1;

std::optional<std::uint8_t> Find(const auto& table, char32_t character) {
    for (const auto& [from, code] : table) {
        if (from == character) return code;
    }
    return std::nullopt;
}

std::optional<std::uint8_t> A00Code(char32_t character) {
    if (auto code = Find(A00Cells, character)) return code;
    if (character >= FirstPrintable && character <= A00LastAscii) {
        return static_cast<std::uint8_t>(character);
    }
    if (character >= FirstHalfWidthKana && character <= LastHalfWidthKana) {
        return static_cast<std::uint8_t>(FirstRomKana + (character - FirstHalfWidthKana));
    }
    return std::nullopt;
}

std::optional<std::uint8_t> A02Code(char32_t character) {
    if (auto code = Find(A02Cells, character)) return code;
    const bool ascii = character >= FirstPrintable && character <= A02LastAscii;
    if (ascii || A02HoldsLatin1At(character)) return static_cast<std::uint8_t>(character);
    return std::nullopt;
}

std::optional<std::uint8_t> ExactCode(char32_t character, TCharacterRom rom) {
    if (auto code = Find(PolishGlyphs, character)) return code;
    if (auto code = rom == TCharacterRom::A02 ? A02Code(character) : A00Code(character)) {
        return code;
    }
    return Find(PunctuationNearSigns, character);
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
    if (base.unicode() > LastAsciiLetter || !base.isLetter()) return std::nullopt;
    return static_cast<std::uint8_t>(base.unicode());
}

}  // namespace

std::optional<std::uint8_t> ModuleCode(char32_t character, TCharacterRom rom) {
    if (auto code = ExactCode(character, rom)) return code;
    return NearSign(character);
}

QByteArray ToModuleCodes(const QString& text, TCharacterRom rom) {
    QByteArray codes;
    for (const char32_t character : text.toUcs4()) {
        codes += static_cast<char>(ModuleCode(character, rom).value_or(NoModuleCode));
    }
    return codes;
}
