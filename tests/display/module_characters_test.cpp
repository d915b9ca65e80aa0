/*
 * Checks ToModuleCodes, which turns a Unicode text into the byte codes of a display module's
 * character ROM, against a table of texts and expected bytes. Each table entry becomes one test
 * that hands its text and ROM to the function and compares the result with its codes. The expected
 * bytes depend on the ROM: √ is 0xE8 on A00 but a question mark on A02. The entries share no
 * state, so their order does not matter.
 */
#include "display/module_characters.h"
#include "module/character_rom.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* name;
    QString text;
    // A plain literal converts only up to its first zero byte, so codes holding 0x00 need the
    // QByteArray constructor with a length, such as 9 for the Polish capitals.
    QByteArray codes;
    TCharacterRom rom = TCharacterRom::A00;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of TCase.
void PrintTo(const TCase& c, std::ostream* out) {
    *out << c.name;
}

class ModuleCharactersTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ModuleCharactersTest, GivesTheModulesCodes) {
    // Hex with spaces keeps unprintable codes legible in a failure message: ŁŃ compares as "00
    // 01".
    EXPECT_EQ(ToModuleCodes(GetParam().text, GetParam().rom).toHex(' '),
              GetParam().codes.toHex(' '));
}

// Test names must be unique and hold no spaces or punctuation. A literal is split where a hex
// digit follows an escape, since \xA4b would be read as one escape. Nine Polish capitals share
// eight glyph codes, Ż and Ź both taking 0x05.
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
        TCase{"DashesAndGuillemetsAsNearSigns", "a—b «c»", "a-b \"c\""},
        TCase{"SpacesAsSpaces", "a\u00A0b\tc", "a b c"},
        TCase{"NoNearSignBecomesQuestionMark", "✓½€", "???"},
        TCase{"ControlCharactersAreNotSent", QString(QChar(0)) + QChar(7) + QChar(0x1B), "???"},
        TCase{"SurrogatePairIsOneCharacter", "😀", "?"}, TCase{"Empty", "", ""},
        // The A02 ROM: ASCII with its own backslash and tilde, Latin-1's signs at their codes
        // but where other signs took their place, its symbols, and no katakana.
        TCase{"A02Ascii", "a\\b~c {}", "a\\b~c {}", TCharacterRom::A02},
        TCase{"A02PolishLettersStayOnTheirGlyphs", "ŁÓóżĄ", QByteArray("\x00\x07\x07\x05\x03", 5),
              TCharacterRom::A02},
        TCase{"A02Latin1Signs", "¡¿«»°±²³¹¼½¾¥£¢§¶·©®",
              "\xA1\xBF\xAB\xBB\xB0\xB1\xB2\xB3\xB9\xBC\xBD\xBE\xA5\xA3\xA2\xA7\xB6\xB7\xA9\xAE",
              TCharacterRom::A02},
        TCase{"A02LetterSignsInLatin1Places", "ƒЮЯ₧ω", "\xA8\xAC\xAD\xB4\xB8", TCharacterRom::A02},
        TCase{"A02LatinSignsWithoutAPlace", "\u00A8\u00AC\u00AF\u00B4\u00B8", "?????",
              TCharacterRom::A02},
        TCase{"A02Symbols", "►◄●↵↑↓→←≤≥▲▼⌂♪♬♥∞∩∑",
              "\x10\x11\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F\x91\x96\x9D\x9C\x9F\x94",
              TCharacterRom::A02},
        TCase{"A02OwnQuotesAndNearPunctuation", "“x” „y‘ –", "\x12x\x13 \"y' -",
              TCharacterRom::A02},
        TCase{"A02EmDashAsNearSignGuillemetsAsThemselves", "a—b «c»",
              "a-b \xAB"
              "c\xBB",
              TCharacterRom::A02},
        TCase{"A02HasNoKatakanaOrA00Signs", "ｱ√千█", "????", TCharacterRom::A02},
        TCase{"A02AccentedLettersItLacksWithoutAccents", "ČřŠőĞ", "CrSoG", TCharacterRom::A02}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
