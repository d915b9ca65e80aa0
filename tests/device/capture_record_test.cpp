// The capture's one line per call: its exact text (captures already written must still
// replay), the round trip of every field, the errors of a line that is not a record, and the
// fast path for the recorder's own write lines against the JSON parser.
#include "device/capture_record.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

using TOp = TCaptureRecord::TOp;

// A record and its exact line, checked in both directions.
struct TFormatCase {
    const char* title;
    TCaptureRecord record;
    const char* line;
};

void PrintTo(const TFormatCase& test, std::ostream* out) {
    *out << test.title;
}

class CaptureRecordFormat : public ::testing::TestWithParam<TFormatCase> {};

// Comparing the text alone would miss a field that is written but dropped on reading, so the
// expected line is parsed as well and must give the whole record back.
TEST_P(CaptureRecordFormat, IsTheLineTheRecorderHasAlwaysWritten) {
    EXPECT_EQ(FormatCaptureRecord(GetParam().record), GetParam().line);
    TCaptureRecord read;
    QString error;
    ASSERT_TRUE(ParseCaptureRecord(GetParam().line, read, error)) << error.toStdString();
    EXPECT_EQ(read, GetParam().record);
}

// The cases pin down the order of the fields and how each is spelled. Data is lower-case hex,
// while a mask is a decimal number, so 0xFF is 255. A write ends in "failed", the opposite of ok,
// where the other calls that report a result write "ok". Close is the default op and carries no
// result. The wiring and the module are written only when set, so an open without them keeps its
// short form. The latest time is 2 to the power of 62.
INSTANTIATE_TEST_SUITE_P(
    Ops, CaptureRecordFormat,
    ::testing::Values(
        TFormatCase{"Open",
                    {.t = 12, .op = TOp::Open, .handle = 1, .name = "usb_lcd_driver"},
                    R"({"t":12,"op":"open","by":"description","name":"usb_lcd_driver","ok":true,)"
                    R"("handle":1})"},
        // A capture made on another cable names it; on the tool's own, as ever, it does not.
        TFormatCase{"OpenOnAnotherCable",
                    {.t = 12,
                     .op = TOp::Open,
                     .handle = 1,
                     .name = "usb_lcd_driver",
                     .wiring = TCableWiring({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High)},
                    R"({"t":12,"op":"open","by":"description","name":"usb_lcd_driver","ok":true,)"
                    R"("handle":1,"wiring":"e=3,rs=2,backlight=1,d4=4,d5=5,d6=6,d7=7,)"
                    R"(backlight_active=high"})"},
        // The module, when the program knew it, comes last.
        TFormatCase{"OpenForAModuleOnAnotherCable",
                    {.t = 12,
                     .op = TOp::Open,
                     .handle = 1,
                     .name = "usb_lcd_driver",
                     .wiring = TCableWiring({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High),
                     .module = "16x2"},
                    R"({"t":12,"op":"open","by":"description","name":"usb_lcd_driver","ok":true,)"
                    R"("handle":1,"wiring":"e=3,rs=2,backlight=1,d4=4,d5=5,d6=6,d7=7,)"
                    R"(backlight_active=high","module":"16x2"})"},
        TFormatCase{"FailedOpenBySerial",
                    {.op = TOp::Open, .by = OpenBySerialNumber, .name = "A1", .ok = false},
                    R"({"t":0,"op":"open","by":"serial","name":"A1","ok":false,"handle":0})"},
        TFormatCase{"Close", {.t = 5, .handle = 4660}, R"({"t":5,"op":"close","handle":4660})"},
        TFormatCase{"Write",
                    {.t = 7, .op = TOp::Write, .handle = 1, .data = QByteArray("\xFA\x0B\x00", 3)},
                    R"({"t":7,"op":"write","handle":1,"data":"fa0b00","failed":false})"},
        TFormatCase{"FailedWrite",
                    {.op = TOp::Write, .handle = 1, .ok = false, .data = "\xFA"},
                    R"({"t":0,"op":"write","handle":1,"data":"fa","failed":true})"},
        TFormatCase{"Baud",
                    {.t = 3, .op = TOp::Baud, .handle = 1, .baud = 62500},
                    R"({"t":3,"op":"baud","handle":1,"baud":62500,"ok":true})"},
        TFormatCase{"BitMode",
                    {.t = 4, .op = TOp::BitMode, .handle = 1, .ok = false, .mask = 0xFF},
                    R"({"t":4,"op":"bitmode","handle":1,"mask":255,"ok":false})"},
        TFormatCase{"LatestTime",
                    {.t = MaxCaptureTimeNs, .handle = 1},
                    R"({"t":4611686018427387904,"op":"close","handle":1})"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(CaptureRecord, NamesAreEscapedSoAnyByteSurvives) {
    // The length is given because the name contains a zero byte, at which a plain C string would
    // end.
    const QByteArray name("q\"b\\c\n\x01\x7F\xA3\0z", 11);
    const TCaptureRecord record{.op = TOp::Open, .name = name};
    const QByteArray line = FormatCaptureRecord(record);
    EXPECT_TRUE(line.contains(R"("name":"q\"b\\c\u000a\u0001\u007f\u00a3\u0000z")"))
        << line.toStdString();
    TCaptureRecord read;
    QString error;
    ASSERT_TRUE(ParseCaptureRecord(line, read, error)) << error.toStdString();
    EXPECT_EQ(read.name, name);
}

// Longer than a regular expression's match limit would take (about 21,800 bytes).
TEST(CaptureRecord, ALongWriteIsData) {
    QByteArray data(30000, '\0');
    // The product is cut to one byte, and as 7 is odd the bytes run through all 256 values before
    // they repeat: 0, 7, 14 and so on. The 30000 bytes become 60000 digits in the line.
    for (qsizetype i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    const TCaptureRecord record{.op = TOp::Write, .handle = 1, .data = data};
    TCaptureRecord read;
    QString error;
    ASSERT_TRUE(ParseCaptureRecord(FormatCaptureRecord(record), read, error))
        << error.toStdString();
    EXPECT_EQ(read.data, data);
}

// A line and the error the JSON parser gives for it. The tests of the fast path below use this
// type too, with an empty error where the parser accepts the line. The line is a QByteArray so
// that a case can be put together from pieces.
struct TBadLineCase {
    const char* title;
    QByteArray line;
    const char* error;  // exactly
};

void PrintTo(const TBadLineCase& test, std::ostream* out) {
    *out << test.title;
}

class CaptureRecordBadLine : public ::testing::TestWithParam<TBadLineCase> {};

TEST_P(CaptureRecordBadLine, IsRefusedSayingWhy) {
    // The time of 99 marks the record: a parser that stored fields as it went, before meeting the
    // bad one, would be caught by the last comparison.
    TCaptureRecord read{.t = 99};
    QString error;
    EXPECT_FALSE(ParseCaptureRecord(GetParam().line, read, error));
    EXPECT_EQ(error.toStdString(), GetParam().error);
    EXPECT_EQ(read, TCaptureRecord{.t = 99});  // untouched
}

// The bad digit is put between two runs of this length, so counted from 1 it is digit 40001. The
// whole then has 80001 digits, an odd number, yet the bad digit is what must be reported.
const QByteArray LongHex = QByteArray(40000, 'a');

// The limits are tested one step beyond. 4611686018427387905 is the latest time plus 1; as a
// double it would round back to the limit and pass, so the check has to be made on the exact
// integer. 4294967296 is the first handle that does not fit in 32 bits. 1e30 is whole but too
// large for 64 bits, and must get the range error and not the one for fractions. A bad wiring list
// ends with the item and the problem, as the reader of such lists words them: "rs uses bit 0, as e
// does".
INSTANTIATE_TEST_SUITE_P(
    Lines, CaptureRecordBadLine,
    ::testing::Values(
        TBadLineCase{"FractionalTime", R"({"t":1.5,"op":"close","handle":1})",
                     "\"t\" must be a whole number"},
        TBadLineCase{"TimeAsText", R"({"t":"1","op":"close","handle":1})",
                     "\"t\" must be a whole number"},
        TBadLineCase{"TimeBeyondTheLatest", R"({"t":4611686018427387905,"op":"close","handle":1})",
                     "\"t\" must be from 0 to 4611686018427387904"},
        TBadLineCase{"TimeBeyond64Bits", R"({"t":1e30,"op":"close","handle":1})",
                     "\"t\" must be from 0 to 4611686018427387904"},
        TBadLineCase{"NegativeTime", R"({"t":-1,"op":"close","handle":1})",
                     "\"t\" must be from 0 to 4611686018427387904"},
        TBadLineCase{"UnknownBy",
                     R"({"t":1,"op":"open","by":"vendor","name":"x","ok":true,"handle":1})",
                     "\"by\" must be \"description\" or \"serial\""},
        TBadLineCase{"NameBeyondOneByte",
                     R"({"t":1,"op":"open","by":"serial","name":"\u0100","ok":true,"handle":1})",
                     "\"name\" must be a string of the characters U+0000 to U+00FF"},
        TBadLineCase{"WiringNotAString",
                     R"({"t":1,"op":"open","by":"serial","name":"A","ok":true,"handle":1,)"
                     R"("wiring":3})",
                     "\"wiring\" must be a list of the lines' bits, as e=0,rs=1,..."},
        TBadLineCase{"WiringWithABitTwice",
                     R"({"t":1,"op":"open","by":"serial","name":"A","ok":true,"handle":1,)"
                     R"("wiring":"e=0,rs=0"})",
                     "\"wiring\" must be a list of the lines' bits, as e=0,rs=1,...: rs uses bit "
                     "0, as e does"},
        TBadLineCase{"ModuleNotAString",
                     R"({"t":1,"op":"open","by":"serial","name":"A","ok":true,"handle":1,)"
                     R"("module":16})",
                     "\"module\" must be a module's name, as 16x2"},
        TBadLineCase{"CloseWithoutHandle", R"({"t":1,"op":"close"})",
                     "\"handle\" must be a whole number"},
        TBadLineCase{"HandleBeyond32Bits", R"({"t":1,"op":"close","handle":4294967296})",
                     "\"handle\" must be from 0 to 4294967295"},
        TBadLineCase{"DataNotAString",
                     R"({"t":1,"op":"write","handle":1,"data":12,"failed":false})",
                     "\"data\" must be a string of hexadecimal digit pairs"},
        // Named by its place, not echoed: the stream may be megabytes long.
        TBadLineCase{"LongDataWithABadDigit",
                     R"({"t":1,"op":"write","handle":1,"data":")" + LongHex + "g" + LongHex +
                         R"(","failed":false})",
                     "\"data\" must be a string of hexadecimal digit pairs, not 'g' (digit 40001)"},
        TBadLineCase{"OddData", R"({"t":1,"op":"write","handle":1,"data":"abc","failed":false})",
                     "\"data\" must be a string of hexadecimal digit pairs, not an odd number of "
                     "digits (3)"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace

// The fast path for the recorder's write lines reads what the JSON parser reads; it may only
// decline a line, never read one differently.
namespace fastpath {

// Makes a write record with values the recorder could be given. The draws stand in a braced list,
// which is evaluated from left to right, so one seed gives the same records each time.
TCaptureRecord RandomWrite(std::mt19937_64& random) {
    // The smallest and the largest value are each picked one time in three, since an even draw
    // over the range would hardly ever hit them. Taking the remainder by the maximum plus 1 keeps
    // the maximum itself possible.
    const long long times[] = {0, MaxCaptureTimeNs,
                               static_cast<long long>(random() % (MaxCaptureTimeNs + 1))};
    // The cast keeps the low bits of the 64-bit draw, so the third choice can be any handle.
    const TFtHandle handles[] = {0, std::numeric_limits<TFtHandle>::max(),
                                 static_cast<TFtHandle>(random())};
    // From 0 to 299 bytes, so a write without data is among the cases.
    QByteArray data(static_cast<qsizetype>(random() % 300), '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    return {.t = times[random() % 3],
            .op = TOp::Write,
            .handle = handles[random() % 3],
            .ok = random() % 2 == 0,
            .data = data};
}

// One byte replaced, inserted or taken out.
QByteArray Mutated(QByteArray line, std::mt19937_64& random) {
    // The line must not be empty, or this would be a remainder by zero; a formatted record has at
    // least its braces. The place is below the size, so replacing and removing have a byte to act
    // on, and inserting puts the new byte before an existing one.
    const auto at = static_cast<qsizetype>(random() % static_cast<std::uint64_t>(line.size()));
    // Bytes that mean something in such a line: digits, hex letters of both cases, a space, and
    // the marks of JSON and its numbers. Random bytes would nearly all be turned down at once and
    // test little.
    const char bytes[] = {'0', '9', 'a', 'f', 'A', ' ', '"', ',', ':', '}', '-', '.', 'e', '\\'};
    const char byte = bytes[random() % sizeof bytes];
    switch (random() % 3) {
        case 0:
            // The byte may be the one already there, which leaves the line as it was; both readers
            // must then still agree.
            line[at] = byte;
            break;
        case 1:
            line.insert(at, byte);
            break;
        default:
            line.remove(at, 1);
            break;
    }
    // The line was taken by value, so the caller's copy is unchanged.
    return line;
}

TEST(RecorderWriteLine, ReadsEveryWriteTheRecorderWritesAsTheJsonParserDoes) {
    // The seed is fixed and the C++ standard defines this generator's output, so a failing round
    // comes back on the next run.
    std::mt19937_64 random(20261224);
    // One record read into again and again, as a replay does: nothing of a line may stay.
    TCaptureRecord reused{.op = TOp::Open, .by = OpenBySerialNumber, .name = "stale"};
    for (int round = 0; round < 3000; ++round) {
        const TCaptureRecord record = RandomWrite(random);
        const QByteArray line = FormatCaptureRecord(record);
        // The recorder's own lines must be taken, not just read correctly when taken; a fast path
        // that declined everything would otherwise pass this test.
        ASSERT_TRUE(ParseRecorderWriteLine(line, reused)) << line.toStdString();
        // Compares the whole record, so the name and the way of opening left from "stale" must
        // have gone back to their defaults.
        ASSERT_EQ(reused, record) << line.toStdString();

        const QByteArray mutated = Mutated(line, random);
        TCaptureRecord fast;
        // Declining is a good answer for any changed line. Only a line it takes is checked
        // further: should a time of 12 become 92, the line is still well formed and both readers
        // must say 92.
        if (!ParseRecorderWriteLine(mutated, fast)) continue;
        TCaptureRecord json;
        QString error;
        // A line the fast path takes must also be one the JSON parser accepts; the comparison
        // after it then covers each field.
        ASSERT_TRUE(ParseCaptureRecord(mutated, json, error))
            << mutated.toStdString() << ": " << error.toStdString();
        ASSERT_EQ(fast, json) << mutated.toStdString();
    }
}

// Has its own fixture because these lines need not be bad: the fast path leaves them, and the JSON
// parser may well read them.
class RecorderWriteLineDeclines : public ::testing::TestWithParam<TBadLineCase> {};

// The error column is what the JSON parser then says, or "" where it reads the line.
TEST_P(RecorderWriteLineDeclines, LeavingTheLineToTheJsonParser) {
    TCaptureRecord read{.t = 99};
    EXPECT_FALSE(ParseRecorderWriteLine(GetParam().line, read));
    // Declining must leave the record as it was, just as a refusal by the JSON parser does, since
    // the same record is handed on below.
    EXPECT_EQ(read, TCaptureRecord{.t = 99});
    QString error;
    // The result is not checked, because some cases parse and others do not. The error tells them
    // apart: it starts empty and must stay so when the line is read.
    ParseCaptureRecord(GetParam().line, read, error);
    EXPECT_EQ(error.toStdString(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RecorderWriteLineDeclines,
    ::testing::Values(
        TBadLineCase{"UpperCaseHex",
                     R"({"t":1,"op":"write","handle":1,"data":"FA","failed":false})", ""},
        TBadLineCase{"Spaces", R"({"t": 1, "op":"write","handle":1,"data":"fa","failed":false})",
                     ""},
        TBadLineCase{"TrailingCarriageReturn",
                     "{\"t\":1,\"op\":\"write\",\"handle\":1,\"data\":\"fa\",\"failed\":false}\r",
                     ""},
        TBadLineCase{"FieldsInAnotherOrder",
                     R"({"op":"write","t":1,"handle":1,"data":"fa","failed":false})", ""},
        TBadLineCase{"AnotherOp", R"({"t":5,"op":"close","handle":4660})", ""},
        TBadLineCase{"LeadingZero",
                     R"({"t":01,"op":"write","handle":1,"data":"fa","failed":false})",
                     "not a JSON object (unterminated object)"},
        TBadLineCase{
            "TimeBeyondTheLatest",
            R"({"t":4611686018427387905,"op":"write","handle":1,"data":"","failed":false})",
            "\"t\" must be from 0 to 4611686018427387904"},
        TBadLineCase{
            "TimeOf20Digits",
            R"({"t":10000000000000000000,"op":"write","handle":1,"data":"","failed":false})",
            "\"t\" must be from 0 to 4611686018427387904"},
        TBadLineCase{"HandleBeyond32Bits",
                     R"({"t":1,"op":"write","handle":4294967296,"data":"","failed":false})",
                     "\"handle\" must be from 0 to 4294967295"},
        TBadLineCase{"OddData", R"({"t":1,"op":"write","handle":1,"data":"abc","failed":false})",
                     "\"data\" must be a string of hexadecimal digit pairs, not an odd number of "
                     "digits (3)"},
        TBadLineCase{"EscapeInData",
                     R"({"t":1,"op":"write","handle":1,"data":"f\u0061","failed":false})", ""},
        TBadLineCase{"FailedNotABoolean",
                     R"({"t":1,"op":"write","handle":1,"data":"fa","failed":0})",
                     "\"failed\" must be true or false"},
        TBadLineCase{"MoreAfterTheObject",
                     R"({"t":1,"op":"write","handle":1,"data":"fa","failed":false}})",
                     "not a JSON object (garbage at the end of the document)"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace fastpath
