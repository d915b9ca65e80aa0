/*
 * Checks the conversion of text to Windows-1250 bytes, along with the returned flag that tells
 * whether each character had a form in that code page.
 */
#include "display/windows1250.h"

#include <gtest/gtest.h>

namespace {

struct TCase {
    const char* name;
    QString text;
    QByteArray bytes;
    // False once a character had to be replaced. The bytes are still compared then: "a✓b" has to
    // give "a?b" and false.
    bool complete;
};

void PrintTo(const TCase& c, std::ostream* out) {
    *out << c.name;
}

class Windows1250Test : public ::testing::TestWithParam<TCase> {};

TEST_P(Windows1250Test, ConvertsByteForByte) {
    const TCase& c = GetParam();
    // Starts empty, so the comparison below sees only what the conversion wrote.
    QByteArray bytes;
    EXPECT_EQ(ToWindows1250(c.text, bytes), c.complete);
    EXPECT_EQ(bytes.toHex(), c.bytes.toHex());
}

// ControlBytesPass states its length of 2 because the literal begins with a zero byte. The emoji
// is two UTF-16 units in the QString but must give a single question mark.
INSTANTIATE_TEST_SUITE_P(
    Texts, Windows1250Test,
    ::testing::Values(TCase{"Ascii", "NAPIS TESTOWY", "NAPIS TESTOWY", true},
                      TCase{"PolishCapitals", QString::fromUtf8("ŁŃŚĄĆŻŹĘÓ"),
                            "\xA3\xD1\x8C\xA5\xC6\xAF\x8F\xCA\xD3", true},
                      TCase{"PolishSmall", QString::fromUtf8("łńśąćżźęó"),
                            "\xB3\xF1\x9C\xB9\xE6\xBF\x9F\xEA\xF3", true},
                      TCase{"ControlBytesPass", QString(QChar(0)) + QChar(7),
                            QByteArray("\0\x07", 2), true},
                      TCase{"EuroSign", QString::fromUtf8("€"), "\x80", true},
                      TCase{"NoFormBecomesQuestionMark", QString::fromUtf8("a✓b"), "a?b", false},
                      TCase{"SurrogatePairIsOneCharacter", QString::fromUtf8("😀"), "?", false},
                      TCase{"Empty", "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
