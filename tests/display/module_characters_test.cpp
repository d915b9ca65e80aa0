/*
 * Checks the conversion of Unicode text to the one-byte codes of the module's character set. Each
 * table row covers one kind of character: those with a code of their own, those replaced by a near
 * sign, and those that end as a question mark.
 */
#include "display/module_characters.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* name;
    QString text;
    QByteArray codes;
};

void PrintTo(const TCase& c, std::ostream* out) {
    *out << c.name;
}

class ModuleCharactersTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ModuleCharactersTest, GivesTheModulesCodes) {
    // Compared as spaced hex, so that a failure shows codes such as 00 or E1 readably.
    EXPECT_EQ(ToModuleCodes(GetParam().text).toHex(' '), GetParam().codes.toHex(' '));
}

// The Polish rows give the length 9 explicitly, as their codes begin with a zero that would
// otherwise end the literal. Nine letters share eight glyph codes: Ż and Ź both become 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, ModuleCharactersTest,
    ::testing::Values(
        TCase{"Ascii", "NAPIS TESTOWY 0-9 {}", "NAPIS TESTOWY 0-9 {}"},
        TCase{"PolishCapitalsOnTheirGlyphs", "ŁŃŚĄĆŻŹĘÓ",
              QByteArray("\x00\x01\x02\x03\x04\x05\x05\x06\x07", 9)},
        TCase{"PolishSmallLettersOnTheCapitalsGlyphs", "łńśąćżźęó",
              QByteArray("\x00\x01\x02\x03\x04\x05\x05\x06\x07", 9)},
        TCase{"RomLetters", "äöüñß", "\xE1\xEF\xF5\xEE\xE2"},
        TCase{"RomSigns", "µπΩ°÷√∞£¥→←", "\xE4\xF7\xF4\xDF\xFD\xE8\xF3\xED\x5C\x7E\x7F"},
        TCase{"GreekOnTheRom", "αβεμσρθΣΩ", "\xE0\xE2\xE3\xE4\xE5\xE6\xF2\xF6\xF4"},
        TCase{"HalfWidthKatakana", "｡ｱﾝﾟ", "\xA1\xB1\xDD\xDF"},
        TCase{"BackslashAndTildeAsNearSigns", "a\\b~c",
              "a\xA4"
              "b-c"},
        TCase{"AccentedLettersWithoutAccents", "éÄČÑřŠ", "eACNrS"},
        TCase{"TypographicPunctuation", "„x” ‘y’ –", "\"x\" 'y' -"},
        TCase{"SpacesAsSpaces", "a\u00A0b\tc", "a b c"},
        TCase{"NoNearSignBecomesQuestionMark", "✓½€", "???"},
        TCase{"ControlCharactersAreNotSent", QString(QChar(0)) + QChar(7) + QChar(0x1B), "???"},
        TCase{"SurrogatePairIsOneCharacter", "😀", "?"}, TCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
