/*
 * Checks the port bytes the encoder produces for each kind of stream. The functions that change
 * lines work on a port image passed by reference and leave their last state in it, so one call
 * continues where the one before stopped. On the default wiring bit 0 is the strobe, bit 1 RS, bit
 * 2 spare, bit 3 the active-low backlight and bits 4 to 7 the data. One controller byte takes 46
 * port bytes: two nibbles of three bytes, then 40 bytes of settling. ControllerBytes and DataBytes
 * decode a stream back into what the display would receive.
 */
#include "display/bitbang_encoder.h"
#include "device/cable_wiring.h"
#include "support/controller_bytes.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace bitbang;

namespace {

// Appends value by value, so a zero is kept like any other byte; a plain string literal would end
// at it.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) out += static_cast<char>(v);
    return out;
}

// For 0x28 from 0xFA the high nibble goes first as 2A 2B 2A, then the low one as 8A 8B 8A. The
// middle byte of each three raises the strobe. The lower half A, with RS high and the backlight
// off, is taken over from the start image, and 0x8A stays on the port.
struct TSendByteCase {
    std::uint8_t start;
    std::uint8_t value;
    QByteArray strobes;  // the six nibble bytes
    // The last nibble with the strobe low, repeated while the controller works.
    std::uint8_t settle;
};

void PrintTo(const TSendByteCase& c, std::ostream* out) {
    *out << "0x" << std::hex << int(c.value) << " from 0x" << int(c.start);
}

class SendByteTest : public ::testing::TestWithParam<TSendByteCase> {};

TEST_P(SendByteTest, AppendsTwoStrobedNibblesThenFortySettleBytes) {
    const TSendByteCase& c = GetParam();
    std::uint8_t port = c.start;
    QByteArray stream;
    SendByte(DefaultCableWiring(), port, c.value, stream);

    EXPECT_EQ(stream.left(6).toHex(), c.strobes.toHex());
    EXPECT_EQ(stream.mid(6), QByteArray(SettleRepeats, static_cast<char>(c.settle)));
    // The image must match the last byte sent, or the next stream would start from lines the chip
    // is not driving.
    EXPECT_EQ(port, c.settle);
}

// The last case sends 0x00: its nibbles are equal but still need a strobe each, because the
// controller counts transfers and not changes on the lines.
INSTANTIATE_TEST_SUITE_P(
    FromKnownImages, SendByteTest,
    ::testing::Values(
        // Data mode, backlight off (the initial image).
        TSendByteCase{0xFA, 0x28, bytes({0x2A, 0x2B, 0x2A, 0x8A, 0x8B, 0x8A}), 0x8A},
        // Instruction mode, backlight off.
        TSendByteCase{0xF8, 0x28, bytes({0x28, 0x29, 0x28, 0x88, 0x89, 0x88}), 0x88},
        // Backlight on and RS pass through; the spare line stays low.
        TSendByteCase{0x02, 0xA5, bytes({0xA2, 0xA3, 0xA2, 0x52, 0x53, 0x52}), 0x52},
        TSendByteCase{0x0A, 0x00, bytes({0x0A, 0x0B, 0x0A, 0x0A, 0x0B, 0x0A}), 0x0A}));

TEST(InitStream, IsFunctionSetThriceEntryModeDisplayOnClearAsInstructions) {
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    const QByteArray stream = InitStream(DefaultCableWiring(), port);

    // One byte to drop RS and six instructions: 1 + 6 x 46 = 277. The leading byte has no strobe,
    // so it does not appear among the decoded controller bytes.
    EXPECT_EQ(stream.size(), 277);
    EXPECT_EQ(static_cast<std::uint8_t>(stream[0]), 0xF8);  // RS dropped before the first nibble
    const std::vector<TControllerByte> expected = {{false, 0x28}, {false, 0x28}, {false, 0x28},
                                                   {false, 0x06}, {false, 0x0C}, {false, 0x01}};
    EXPECT_EQ(ControllerBytes(stream), expected);
}

struct TTextCase {
    const char* name;
    QByteArray text;
    int lineLength;
    bool doubleLine;
    qsizetype streamSize;
    // The cells expected on the display: the text cut to the layout or filled up with spaces.
    QByteArray shown;
    // Last and with a default, so the cases that do not depend on it can leave it out.
    int linesNum = 1;
};

void PrintTo(const TTextCase& c, std::ostream* out) {
    *out << c.name;
}

class TextStreamTest : public ::testing::TestWithParam<TTextCase> {};

TEST_P(TextStreamTest, WritesEveryCellOnce) {
    const TTextCase& c = GetParam();
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    const QByteArray stream =
        TextStream(DefaultCableWiring(), port, c.text, c.lineLength, c.doubleLine, c.linesNum);

    EXPECT_EQ(stream.size(), c.streamSize);
    // Compared as hex, so a mismatch prints zero and control bytes legibly.
    EXPECT_EQ(DataBytes(stream).toHex(), c.shown.toHex());
    EXPECT_EQ(ControllerBytes(stream).front(), (TControllerByte{false, 0x80}));
    // A text stream ends in data mode, and the image has to say so for whatever is sent next.
    EXPECT_TRUE(port & DefaultCableWiring().registerSelectLine());
}

// Constants of one source file are initialised from top to bottom, so this one has to stay above
// Eighty, which is built from it.
const QByteArray Sixteen = "0123456789ABCDEF";
// Eighty different characters, the cells of a 20x4 module in reading order.
const QByteArray Eighty =
    Sixteen + Sixteen.toLower() + "ghijklmnopqrstuvwxyzGHIJKLMNOPQRSTUVWXYZ" + "!#$%&()*";

// For two lines of forty the size is 4 + 46 x 82 = 3776: two mode bytes for each line, then 2
// addresses and 80 cells. Four lines of twenty give 8 + 46 x 84 = 3872.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TextStreamTest,
    ::testing::Values(
        TTextCase{"EmptyDouble", "", 8, true, 832, QByteArray(16, ' ')},
        TTextCase{"ShortDouble", "ABC", 8, true, 832, "ABC" + QByteArray(13, ' ')},
        TTextCase{"LongDoubleIsCut", Sixteen + "WXYZ", 8, true, 832, Sixteen},
        TTextCase{"GlyphCodesAndZeroKept", bytes({0, 1, 2, 3, 4, 5, 6, 7}), 8, true, 832,
                  bytes({0, 1, 2, 3, 4, 5, 6, 7}) + QByteArray(8, ' ')},
        TTextCase{"ZeroDoesNotEndText", bytes({'A', 0, 'B'}), 8, false, 416,
                  bytes({'A', 0, 'B'}) + QByteArray(5, ' ')},
        TTextCase{"SingleLineCutsAtLineLength", Sixteen, 8, false, 2 + 46 * 9, "01234567"},
        TTextCase{"SingleForty", "", 40, false, 2 + 46 * 41, QByteArray(40, ' ')},
        TTextCase{"DoubleForty", Sixteen, 40, true, 4 + 46 * 82, Sixteen + QByteArray(64, ' ')},
        TTextCase{"HighBytesUntranslated", bytes({0xA3, 0xD3, 0xFF}), 8, false, 416,
                  bytes({0xA3, 0xD3, 0xFF}) + QByteArray(5, ' ')},
        // Two lines of the double-line layout are what LinesNum 1 and 2 both write.
        TTextCase{"TwoLinesDouble", Sixteen, 8, true, 832, Sixteen, 2},
        // Four lines: 4 set-address instructions and 4 x lineLength cells.
        TTextCase{"FourLinesEmpty", "", 20, true, 8 + 46 * 84, QByteArray(80, ' '), 4},
        TTextCase{"FourLinesShort", "ABC", 20, true, 8 + 46 * 84, "ABC" + QByteArray(77, ' '), 4},
        TTextCase{"FourLinesFull", Eighty, 20, true, 8 + 46 * 84, Eighty, 4},
        TTextCase{"FourLinesCutAfterEightyCells", Eighty + "WXYZ", 20, true, 8 + 46 * 84, Eighty,
                  4},
        TTextCase{"FourLinesOfEight", Sixteen, 8, true, 8 + 46 * 36, Sixteen + QByteArray(16, ' '),
                  4},
        // The single-line layout has one line, however many LinesNum names.
        TTextCase{"SingleLineWithFourLines", Sixteen, 8, false, 2 + 46 * 9, "01234567", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextStream, DoubleLineSetsSecondLineAddressBeforeTheSecondHalf) {
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    const std::vector<TControllerByte> sent =
        ControllerBytes(TextStream(DefaultCableWiring(), port, Sixteen, 8, true));

    // Two lines of one address and eight cells make 18. Index 0 is the first address and 1 to 8
    // its cells, so the second address is at 9. 0xC0 is the set-address bit 0x80 with display
    // address 0x40.
    ASSERT_EQ(sent.size(), 18u);
    EXPECT_EQ(sent[9], (TControllerByte{false, 0xC0}));
    EXPECT_EQ(sent[10], (TControllerByte{true, '8'}));
}

struct TLineAddressCase {
    const char* name;
    int lineLength;
    bool doubleLine;
    int linesNum;
    std::vector<std::uint8_t> setAddresses;  // the instruction before each line's cells
};

void PrintTo(const TLineAddressCase& c, std::ostream* out) {
    *out << c.name;
}

class TextLineAddressTest : public ::testing::TestWithParam<TLineAddressCase> {};

TEST_P(TextLineAddressTest, EachLineStartsAtItsDDRamAddress) {
    const TLineAddressCase& c = GetParam();
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    const std::vector<TControllerByte> sent = ControllerBytes(
        TextStream(DefaultCableWiring(), port, Eighty, c.lineLength, c.doubleLine, c.linesNum));

    // Controller bytes for one line: its address and its cells, so 21 for a line of twenty.
    const std::size_t lineBytes = static_cast<std::size_t>(c.lineLength) + 1;
    // Has to stop the test on a mismatch, since the loop indexes sent on the strength of this
    // size.
    ASSERT_EQ(sent.size(), c.setAddresses.size() * lineBytes);
    for (std::size_t line = 0; line < c.setAddresses.size(); ++line) {
        EXPECT_EQ(sent[line * lineBytes], (TControllerByte{false, c.setAddresses[line]}))
            << "line " << line;
        EXPECT_EQ(sent[line * lineBytes + 1],
                  (TControllerByte{true, static_cast<std::uint8_t>(
                                             Eighty[static_cast<qsizetype>(line) * c.lineLength])}))
            << "line " << line;
    }
}

// With four lines, the third and fourth start lineLength addresses after the first and second. For
// sixteen cells 0x80 + 16 is 0x90 and 0xC0 + 16 is 0xD0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TextLineAddressTest,
    ::testing::Values(TLineAddressCase{"SingleLine", 16, false, 1, {0x80}},
                      TLineAddressCase{"SingleLineWithFourLines", 20, false, 4, {0x80}},
                      TLineAddressCase{"DoubleLineOne", 8, true, 1, {0x80, 0xC0}},
                      TLineAddressCase{"DoubleLineTwo", 16, true, 2, {0x80, 0xC0}},
                      // Rows 3 and 4 of a 20x4 module continue rows 1 and 2: 0x14 and 0x54.
                      TLineAddressCase{"FourLinesOfTwenty", 20, true, 4, {0x80, 0xC0, 0x94, 0xD4}},
                      TLineAddressCase{
                          "FourLinesOfSixteen", 16, true, 4, {0x80, 0xC0, 0x90, 0xD0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextStream, LinesNumTwoSendsTheBytesOfLinesNumOne) {
    for (const bool doubleLine : {false, true}) {
        // Each call gets an image of its own. With a shared one the second stream would begin from
        // the lines the first had left, and its first byte would differ.
        std::uint8_t one = InitialPortImage(DefaultCableWiring());
        std::uint8_t two = InitialPortImage(DefaultCableWiring());
        EXPECT_EQ(TextStream(DefaultCableWiring(), two, Sixteen, 8, doubleLine, 2).toHex(),
                  TextStream(DefaultCableWiring(), one, Sixteen, 8, doubleLine, 1).toHex())
            << "double line " << doubleLine;
        EXPECT_EQ(two, one);
    }
}

// One row written alone: the set-address instruction of each of its lines, its cells, and no
// other instruction, so the rest of the display is left as it is.
struct TRowCase {
    const char* name;
    int lineLength;
    bool doubleLine;
    int linesNum;
    // Counted from zero in rows of the module, which need not be lines of the controller.
    int row;
    // The row's text as the caller gives it; sent holds it cut or filled up with spaces.
    QByteArray cells;
    std::vector<TControllerByte> sent;
};

void PrintTo(const TRowCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds the expected bytes of one line: the address as an instruction, then the characters as
// data. The text ends at its first zero, so a zero cell cannot be written this way.
std::vector<TControllerByte> Cells(std::uint8_t setAddress, const char* text) {
    std::vector<TControllerByte> sent{{false, setAddress}};
    for (const char* c = text; *c != '\0'; ++c) {
        sent.push_back({true, static_cast<std::uint8_t>(*c)});
    }
    return sent;
}

// Takes first by value and appends to that copy, so the caller's vector is left as it was.
std::vector<TControllerByte> Joined(std::vector<TControllerByte> first,
                                    const std::vector<TControllerByte>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class RowStreamTest : public ::testing::TestWithParam<TRowCase> {};

TEST_P(RowStreamTest, SetsTheRowsAddressesThenSendsItsCellsOnly) {
    const TRowCase& c = GetParam();
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    const QByteArray stream = RowStream(DefaultCableWiring(), port, c.cells, c.row, c.lineLength,
                                        c.doubleLine, c.linesNum);
    EXPECT_EQ(ControllerBytes(stream), c.sent);
    // Each line: instruction mode, its address, data mode, its cells; 46 port bytes a byte.
    const auto lines = std::count_if(c.sent.begin(), c.sent.end(),
                                     [](const TControllerByte& sent) { return !sent.data; });
    EXPECT_EQ(stream.size(), 2 * lines + 46 * std::ssize(c.sent));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RowStreamTest,
    ::testing::Values(
        // A 16x1 module's one row is both halves of the double-line layout.
        TRowCase{"SixteenByOne", 8, true, 1, 0, "ABCDEFGHIJKLMNOP",
                 Joined(Cells(0x80, "ABCDEFGH"), Cells(0xC0, "IJKLMNOP"))},
        TRowCase{"SixteenByTwoSecondRow", 16, true, 2, 1, "second",
                 Cells(0xC0, "second          ")},
        TRowCase{"TwentyByFourThirdRow", 20, true, 4, 2, "third row",
                 Cells(0x94, "third row           ")},
        TRowCase{"TwentyByFourFourthRowCut", 20, true, 4, 3, "fourth row, longer than twenty",
                 Cells(0xD4, "fourth row, longer t")},
        TRowCase{"FortyByTwoFirstRow", 40, true, 2, 0, "",
                 Cells(0x80, "                                        ")},
        TRowCase{"SingleLine", 16, false, 1, 0, "one", Cells(0x80, "one             ")}),
    [](const auto& info) { return std::string(info.param.name); });

struct TGlyphCase {
    const char* name;
    QByteArray glyphs;
    QByteArray loaded;
};

void PrintTo(const TGlyphCase& c, std::ostream* out) {
    *out << c.name;
}

class GlyphStreamTest : public ::testing::TestWithParam<TGlyphCase> {};

TEST_P(GlyphStreamTest, LoadsExactlySixtyFourBytesFromCGRamAddressZero) {
    const TGlyphCase& c = GetParam();
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    const QByteArray stream = GlyphStream(DefaultCableWiring(), port, c.glyphs);

    // Two mode bytes, then the address and 64 glyph rows: 2 + 46 x 65 = 2992.
    EXPECT_EQ(stream.size(), 2992);
    // 0x40 sets glyph memory address 0. The controller stays in that memory after the load, so
    // text has to begin with a display address, as TextStream does.
    EXPECT_EQ(ControllerBytes(stream).front(), (TControllerByte{false, 0x40}));
    EXPECT_EQ(DataBytes(stream).toHex(), c.loaded.toHex());
    EXPECT_TRUE(port & DefaultCableWiring().registerSelectLine());
}

// The long case passes 66 bytes. The last two must be dropped, because the controller's address
// would wrap and they would overwrite the first glyph.
INSTANTIATE_TEST_SUITE_P(Lengths, GlyphStreamTest,
                         ::testing::Values(TGlyphCase{"Empty", "", QByteArray(64, 0)},
                                           TGlyphCase{"ShortIsPaddedWithZero", "\x1F\x11",
                                                      "\x1F\x11" + QByteArray(62, 0)},
                                           TGlyphCase{"LongIsCut",
                                                      QByteArray(64, 0x15) + "\x1F\x1F",
                                                      QByteArray(64, 0x15)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Backlight, ByteIsTheImageWithLineThreeActiveLow) {
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    // Clearing 0x08 in 0xFA gives 0xF2. The call also stores the result in port, so the next one
    // starts from 0xF2 and has to set the line again to reach 0xFA.
    EXPECT_EQ(BacklightByte(DefaultCableWiring(), port, true), 0xF2);
    EXPECT_EQ(BacklightByte(DefaultCableWiring(), port, false), 0xFA);
}

TEST(Backlight, StaysInEveryByteOfLaterStreams) {
    std::uint8_t port = InitialPortImage(DefaultCableWiring());
    // The returned byte is not needed here; the call is made for the change it leaves in port.
    BacklightByte(DefaultCableWiring(), port, true);
    // C++ does not fix the order in which the operands of + are evaluated, so these streams may be
    // built in any order from the shared image. The checks hold either way, since they look only
    // at lines that none of the streams may change.
    QByteArray later = InitStream(DefaultCableWiring(), port) +
                       TextStream(DefaultCableWiring(), port, "Hi", 8, true) +
                       GlyphStream(DefaultCableWiring(), port, "") + IdleFill(port);
    for (const char c : later) {
        ASSERT_FALSE(static_cast<std::uint8_t>(c) & DefaultCableWiring().backlightLine());
        ASSERT_FALSE(static_cast<std::uint8_t>(c) & 0x04);  // the spare line
    }
}

TEST(IdleFill, RepeatsTheImageWithoutStrobe) {
    // 0x5A has bit 0 low, so on the default wiring the repeats hold the lines and the controller
    // takes in nothing.
    EXPECT_EQ(IdleFill(0x5A), QByteArray(IdleFillBytes, 0x5A));
}

}  // namespace
