/*
 * Checks how the command line of ftlcd-send becomes either a set of options or a refusal, by
 * calling ParseSendOptions directly instead of running the program. A call takes the arguments
 * without the program's name and fills an options object and a message; the outcome it returns
 * says which of the two counts. The tests look at the options after Run and at the message after
 * Help, Version or UsageError. Wrong command lines are rows of one parameterized test, the
 * accepted ones mostly rows of loops. A settings file takes part just where a test passes its path
 * through ExpectLayout.
 */
#include "cli/send_options.h"
#include "display/glyph_table.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct TUsageErrorCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits and underscores, as gtest demands.
    const char* name;
    QStringList arguments;
    const char* says;  // part of the message
};

// gtest finds this by the argument's type, so it has to stay in the namespace of TUsageErrorCase.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const TUsageErrorCase& c, std::ostream* out) {
    *out << c.name;
}

// Empty on purpose: it ties the parameter type to the tests, and the rows come from the
// instantiation below.
class UsageErrorTest : public ::testing::TestWithParam<TUsageErrorCase> {};

TEST_P(UsageErrorTest, IsRefusedWithAMessageThatNamesTheProblem) {
    TSendOptions options;
    QString message;
    EXPECT_EQ(ParseSendOptions(GetParam().arguments, options, message), TParseOutcome::UsageError);
    // Looks for a part of the message, so a row fixes the words that name the problem and leaves
    // the rest of the wording free.
    EXPECT_TRUE(message.contains(GetParam().says)) << message.toStdString();
}

// Some rows also fix which check speaks first. WiringOnAReplay gives "e=0", an incomplete map, but
// the message must be about --replay and not about the lines that are missing. UnknownRom shows
// that values are matched by case: a02 is accepted, A02 is not. EndlessGlyphFile reads a device
// that has no end, so the reader must stop by itself once it is past the limit. The function at
// the end names each test after its row; without it gtest would number them.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrorTest,
    ::testing::Values(
        TUsageErrorCase{"UnknownOption", {"--frobnicate"}, "--frobnicate"},
        TUsageErrorCase{"StrayArgument", {"hello"}, "hello"},
        TUsageErrorCase{"MissingValue", {"--text"}, "--text needs a value"},
        TUsageErrorCase{"BadLineLength", {"--line-length", "9"}, "--line-length"},
        TUsageErrorCase{"LineLengthNotANumber", {"--line-length", "8x"}, "8x"},
        TUsageErrorCase{"BadBacklight", {"--backlight", "yes"}, "on or off"},
        TUsageErrorCase{"TextAndHex", {"--text", "A", "--hex", "41"}, "either --text or --hex"},
        TUsageErrorCase{"DescriptionAndSerial",
                        {"--description", "a", "--serial", "b"},
                        "either --description or --serial"},
        TUsageErrorCase{"DescriptionTwice",
                        {"--description", "a", "--description", "b"},
                        "either --description or --serial, once"},
        TUsageErrorCase{"UnknownModule", {"--module", "16x4"}, "--module must be one of"},
        // The module names its own layout.
        TUsageErrorCase{"ModuleAndLineLength",
                        {"--module", "16x2", "--line-length", "16"},
                        "--module sets the line layout"},
        TUsageErrorCase{"ModuleAndSingleLine",
                        {"--simulate", "--module", "16x2", "--single-line"},
                        "--module sets the line layout"},
        TUsageErrorCase{"ShowWithoutEmulation",
                        {"--module", "20x4", "--show"},
                        "--clock-factor, --show and --png need --simulate or --replay"},
        TUsageErrorCase{"OddHex", {"--hex", "414"}, "pairs of hexadecimal digits"},
        TUsageErrorCase{"NotHex", {"--hex", "zz"}, "pairs of hexadecimal digits"},
        TUsageErrorCase{
            "NoModuleCode", {"--text", QString::fromUtf8("a✓")}, "cannot show: U+2713 \"✓\""},
        TUsageErrorCase{"ReplaceUnknownWithoutText",
                        {"--hex", "41", "--replace-unknown"},
                        "--replace-unknown needs --text"},
        TUsageErrorCase{"ControlNamedByNumberOnly", {"--text", "a\x1b[31m"}, "cannot show: U+001B"},
        TUsageErrorCase{
            "MissingGlyphFile", {"--glyphs", "/nonexistent/glyphs.bin"}, "/nonexistent/glyphs.bin"},
        TUsageErrorCase{"ValueOfAFlag", {"--simulate=yes"}, "--simulate takes no value"},
        // An empty name would read as "no file": no capture, no picture, the real chip.
        TUsageErrorCase{"EmptyCaptureName", {"--capture", ""}, "--capture needs a file name"},
        TUsageErrorCase{"EmptyPngName", {"--simulate", "--png", ""}, "--png needs a file name"},
        TUsageErrorCase{"EmptyReplayName", {"--replay", ""}, "--replay needs a file name"},
        TUsageErrorCase{"EmptyGlyphFileName", {"--glyphs", ""}, "glyph file"},
        // A cable map is refused by the item that is wrong.
        TUsageErrorCase{"WiringBitTwice",
                        {"--wiring", "e=0,rs=0,backlight=3,d4=4,d5=5,d6=6,d7=7"},
                        "--wiring: \"rs\" uses bit 0, as e does"},
        TUsageErrorCase{"WiringBitOutsideThePort",
                        {"--wiring", "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=9"},
                        "--wiring: \"d7\" must be a bit number from 0 to 7, not \"9\""},
        TUsageErrorCase{"WiringLineMissing",
                        {"--wiring", "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6"},
                        "--wiring: \"d7\" is missing"},
        TUsageErrorCase{"WiringUnknownItem",
                        {"--wiring", "e=0,rw=2"},
                        "--wiring: \"rw\" is not an item of a wiring"},
        TUsageErrorCase{"WiringOnAReplay",
                        {"--replay", "c.jsonl", "--wiring", "e=0"},
                        "--replay takes only --module, --rom, --clock-factor, --show and --png, "
                        "not --wiring"},
        // Read until memory runs out, once.
        TUsageErrorCase{"EndlessGlyphFile", {"--glyphs", "/dev/zero"}, "more than 64 bytes"},
        TUsageErrorCase{"UnknownRom", {"--rom", "A02"}, "--rom must be a00 or a02, not \"A02\""},
        // The letters are looked up in the ROM named: A02 has no katakana.
        TUsageErrorCase{"LetterTheRomLacks", {"--rom", "a02", "--text", "ｱ"}, "U+FF71"},
        TUsageErrorCase{"ReplayWithSending",
                        {"--replay", "c.jsonl", "--rom", "a02", "--text", "x"},
                        "--replay takes only --module, --rom, --clock-factor, --show and --png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendOptions, DefaultsOpenTheUsualDeviceInTheWindowsLayout) {
    TSendOptions options;
    QString message;
    ASSERT_EQ(ParseSendOptions({}, options, message), TParseOutcome::Run);
    EXPECT_FALSE(options.simulate);
    EXPECT_EQ(options.device.openBy, TFtLcd::OpenByDescription);
    EXPECT_EQ(options.device.name, "usb_lcd_driver");
    // The one row of a 16x1 is addressed as two lines of 8 cells, 2 * 8 = 16. That is why
    // doubleLine is true although linesNum is 1.
    EXPECT_EQ(options.lineLength, 8);
    EXPECT_TRUE(options.doubleLine);
    EXPECT_EQ(options.linesNum, 1);
    EXPECT_EQ(options.moduleName, "16x1");
    // text is an optional, which counts as true even when it holds an empty string: what is
    // checked is that no text was given, not that it is empty.
    EXPECT_FALSE(options.backlight || options.glyphs || options.text || options.clear);
}

TEST(SendOptions, EveryOptionIsTaken) {
    TSendOptions options;
    QString message;
    // The options given here do not conflict with one another: --module is left out because it
    // refuses --line-length and --single-line, and --hex because it excludes --text.
    ASSERT_EQ(
        ParseSendOptions({"--simulate", "--capture", "c.jsonl", "--serial", "A6008isP",
                          "--line-length", "20", "--single-line", "--backlight", "on", "--glyphs",
                          "polish", "--clear", "--text", QString::fromUtf8("Zażółć")},
                         options, message),
        TParseOutcome::Run)
        << message.toStdString();
    EXPECT_TRUE(options.simulate);
    EXPECT_EQ(options.capturePath, "c.jsonl");
    EXPECT_EQ(options.device.openBy, TFtLcd::OpenBySerialNumber);
    EXPECT_EQ(options.device.name, "A6008isP");
    EXPECT_EQ(options.lineLength, 20);
    EXPECT_FALSE(options.doubleLine);
    EXPECT_EQ(options.backlight, true);
    EXPECT_EQ(options.glyphs, GlyphTable());
    EXPECT_TRUE(options.clear);
    // The length is passed because ł has the code 0, at which a plain literal would end. Traced:
    // Z, a, ż = 5, ó = 7, ł = 0, ć = 4, six bytes.
    EXPECT_EQ(options.text, QByteArray("Za\x05\x07\x00\x04", 6));  // ż ó ł ć on their glyphs
}

// --rom chooses the codes of --text's letters, for a real chip as for the emulated one, and the
// ROM a replay's module draws with.
TEST(SendOptions, RomChoosesTheTextsCodes) {
    // On A00 the letters lose their marks, Äé becoming Ae; A02 has codes of its own for them, C4
    // and E9. The third row names the ROM after the text, so the text may be turned into codes
    // only once the whole command line is read. With --replace-unknown a character without a code
    // becomes one question mark, but the long dash becomes a hyphen.
    const struct {
        QStringList arguments;
        TCharacterRom rom;
        QByteArray text;
    } cases[] = {
        {{"--text", "Äé"}, TCharacterRom::A00, "Ae"},
        {{"--rom", "a00", "--text", "Äé"}, TCharacterRom::A00, "Ae"},
        {{"--text", "Äé", "--rom", "a02"}, TCharacterRom::A02, "\xC4\xE9"},
        {{"--simulate", "--rom", "a02", "--text", "\\~"}, TCharacterRom::A02, "\\~"},
        {{"--replay", "c.jsonl", "--rom", "a02"}, TCharacterRom::A02, {}},
        // What the module cannot show, shown as the window shows it.
        {{"--text", "a€✓", "--replace-unknown"}, TCharacterRom::A00, "a??"},
        {{"--replace-unknown", "--rom", "a02", "--text", "«€»—"}, TCharacterRom::A02, "\xAB?\xBB-"},
    };
    for (const auto& [arguments, rom, text] : cases) {
        TSendOptions options;
        QString message;
        ASSERT_EQ(ParseSendOptions(arguments, options, message), TParseOutcome::Run)
            << message.toStdString();
        EXPECT_EQ(options.rom, rom) << arguments.join(' ').toStdString();
        // The replay row has no text at all; value_or lets it be compared with the empty array its
        // row expects.
        EXPECT_EQ(options.text.value_or(QByteArray()), text) << arguments.join(' ').toStdString();
    }
}

// Arguments and the layout expected from them. doubleLine and linesNum are separate values: a 20x4
// expects true with 4, a 16x1 true with 1.
struct TModuleLayoutCase {
    QStringList arguments;
    const char* module;
    int lineLength;
    bool doubleLine;
    int linesNum;
};

// --module names the real chip's module too, and with it the layout its cells are addressed in.
TEST(SendOptions, WiringNamesTheCable) {
    TSendOptions options;
    QString message;
    ASSERT_EQ(ParseSendOptions({"--wiring",
                                "rs=2,e=3,backlight=1,d4=4,d5=5,d6=6,d7=7,"
                                "backlight_active=high"},
                               options, message),
              TParseOutcome::Run)
        << message.toStdString();
    // The map's items may come in another order than here: the argument starts with rs, while the
    // constructor takes the bits as e, rs, backlight, d4 to d7. So e=3 and rs=2 become 3, 2.
    EXPECT_EQ(options.wiring, TCableWiring({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High));
}

// Parses one case and compares the four layout values. A failed ASSERT leaves just this function,
// so the caller's loop goes on with its next case. The arguments are printed with each check
// because the line reported is the same for every case.
void ExpectLayout(const TModuleLayoutCase& c, const QString& settingsPath = {}) {
    TSendOptions options;
    QString message;
    const std::string arguments = c.arguments.join(' ').toStdString();
    ASSERT_EQ(ParseSendOptions(c.arguments, options, message, settingsPath), TParseOutcome::Run)
        << arguments << ": " << message.toStdString();
    EXPECT_EQ(options.moduleName, c.module) << arguments;
    EXPECT_EQ(options.lineLength, c.lineLength) << arguments;
    EXPECT_EQ(options.doubleLine, c.doubleLine) << arguments;
    EXPECT_EQ(options.linesNum, c.linesNum) << arguments;
}

TEST(SendOptions, ModuleSetsTheLineLayout) {
    // The last row shows that moduleName does not describe the cells: it stays 16x1 while the
    // length and the single line come from the options.
    for (const TModuleLayoutCase& c : {
             TModuleLayoutCase{{"--module", "16x1"}, "16x1", 8, true, 1},
             TModuleLayoutCase{{"--module", "16x2"}, "16x2", 16, true, 2},
             TModuleLayoutCase{{"--module", "20x2"}, "20x2", 20, true, 2},
             TModuleLayoutCase{{"--module", "40x2"}, "40x2", 40, true, 2},
             TModuleLayoutCase{{"--module", "20x4"}, "20x4", 20, true, 4},
             TModuleLayoutCase{{"--simulate", "--module", "20x4"}, "20x4", 20, true, 4},
             // Without --module, the layout options alone, on the default module.
             TModuleLayoutCase{{"--line-length", "16", "--single-line"}, "16x1", 16, false, 1},
         }) {
        ExpectLayout(c);
    }
}

// The settings' module lays the text out, as --module does; a layout given cell by cell starts
// from the default one, not from the settings' module, and --module beats the settings'.
TEST(SendOptions, TheSettingsModuleSetsTheLineLayoutUnlessAnOptionDoes) {
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath("ftlcd.conf");
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[display]\nmodule=20x4\n");
    // The parser opens the file by its path, so the text must be written out before the first case
    // runs.
    settings.close();
    // In the rows with a layout option the name is still the settings' 20x4, but the cells start
    // from the default 8, true, 1. --line-length 16 turns that into 16, true, 1, and --single-line
    // into 8, false, 1; the 4 lines of the 20x4 do not carry over.
    for (const TModuleLayoutCase& c : {
             TModuleLayoutCase{{}, "20x4", 20, true, 4},
             TModuleLayoutCase{{"--module", "16x2"}, "16x2", 16, true, 2},
             TModuleLayoutCase{{"--line-length", "16"}, "20x4", 16, true, 1},
             TModuleLayoutCase{{"--single-line"}, "20x4", 8, false, 1},
             TModuleLayoutCase{{"--no-settings"}, "16x1", 8, true, 1},
         }) {
        ExpectLayout(c, settingsPath);
    }
}

TEST(SendOptions, HexAndGlyphFilesCarryAnyByte) {
    QTemporaryDir dir;
    QFile file(dir.filePath("glyphs.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte, which would otherwise end it
    // at once. Three bytes are also fewer than the 64 a glyph file may hold, so a short file is
    // accepted as it is.
    file.write(QByteArray("\x00\x1F\x00", 3));
    file.close();

    TSendOptions options;
    QString message;
    // Spaces between the pairs and small letters are allowed in --hex: "00 01 ff" gives the bytes
    // 0, 1 and 255.
    ASSERT_EQ(
        ParseSendOptions({"--hex", "00 01 ff", "--glyphs", file.fileName()}, options, message),
        TParseOutcome::Run)
        << message.toStdString();
    EXPECT_EQ(options.text, QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(options.glyphs, QByteArray("\x00\x1F\x00", 3));
}

TEST(SendOptions, HelpWinsOverEverythingElse) {
    TSendOptions options;
    QString message;
    // The unknown option stands first and would be a usage error by itself, so parsing must not
    // settle on an error before it has looked for --help. The message then holds the usage text.
    EXPECT_EQ(ParseSendOptions({"--bogus", "--help"}, options, message), TParseOutcome::Help);
    EXPECT_TRUE(message.startsWith("Usage: ftlcd-send"));
    EXPECT_TRUE(message.contains("at most 64")) << "the glyph file's limit";
}

TEST(SendOptions, VersionNamesTheProgram) {
    TSendOptions options;
    QString message;
    // Asking for the version wins over a command line that could have been run, also when it comes
    // last.
    EXPECT_EQ(ParseSendOptions({"--text", "A", "--version"}, options, message),
              TParseOutcome::Version);
    EXPECT_EQ(message, "ftlcd-send " FTLCD_VERSION "\n");
}

TEST(SendOptions, UsageErrorsAreOneLineAndAHint) {
    TSendOptions options;
    QString message;
    // The first case has two unknown options and the second a cluster of short ones: however many
    // mistakes there are, a single line reports them.
    for (const QStringList& arguments :
         {QStringList{"--frobnicate", "--bogus"}, QStringList{"-xyz"}, QStringList{"--text"}}) {
        // The same message object goes through all three calls, so each must replace its content:
        // appended text would give more than three parts below.
        EXPECT_EQ(ParseSendOptions(arguments, options, message), TParseOutcome::UsageError);
        const QStringList lines = message.split('\n');
        // Two lines that each end in a newline split into three parts, the last one empty.
        EXPECT_EQ(lines.size(), 3) << message.toStdString();
        EXPECT_TRUE(lines.value(0).startsWith("ftlcd-send: ")) << message.toStdString();
        EXPECT_EQ(lines.value(1), "Try ftlcd-send --help.");
    }
}

TEST(SendOptions, AGlyphFileHoldsAtMost64Bytes) {
    QTemporaryDir dir;
    // Writes a glyph file of the given size, named after it so that the two files do not collide.
    // The QFile is closed when the function returns, so its bytes are on disk before the parser
    // opens the path.
    const auto glyphFile = [&dir](qsizetype size) {
        QFile file(dir.filePath(QString::number(size) + ".bin"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, '\x1F'));
        return file.fileName();
    };
    TSendOptions options;
    QString message;
    ASSERT_EQ(ParseSendOptions({"--glyphs", glyphFile(64)}, options, message), TParseOutcome::Run)
        << message.toStdString();
    EXPECT_EQ(options.glyphs, QByteArray(64, '\x1F'));
    // 64 is the last size accepted and 65 the first refused, so a limit moved by one either way
    // fails here.
    EXPECT_EQ(ParseSendOptions({"--glyphs", glyphFile(65)}, options, message),
              TParseOutcome::UsageError);
    EXPECT_TRUE(message.contains("more than 64 bytes")) << message.toStdString();
}

// A pattern match gave up on some 21,800 bytes and called them malformed, quoting them all.
TEST(SendOptions, LongHexIsReadAndLongMistakesQuotedShort) {
    // 60,000 hexadecimal digits, which make 30,000 bytes of 0x41, the letter A.
    const QString pairs = QString("41").repeated(30000);
    TSendOptions options;
    QString message;
    // The message is cut to 200 characters in the failure output, since one that quoted the
    // argument in full would flood the log.
    ASSERT_EQ(ParseSendOptions({"--hex", pairs}, options, message), TParseOutcome::Run)
        << message.left(200).toStdString();
    EXPECT_EQ(options.text, QByteArray(30000, 'A'));

    // An odd digit at the end, a bad pair at the end and a bad pair at the start: the mistake must
    // be found wherever it stands in a long argument.
    for (const QString& wrong : {pairs + "4", pairs + "zz", "zz" + pairs}) {
        TSendOptions refused;
        EXPECT_EQ(ParseSendOptions({"--hex", wrong}, refused, message), TParseOutcome::UsageError);
        EXPECT_TRUE(message.contains("pairs of hexadecimal digits")) << message.toStdString();
        // The argument is over 60,000 characters long, so a message below 200 can quote no more
        // than a piece of it.
        EXPECT_LT(message.size(), 200) << message.left(200).toStdString();
    }
}

}  // namespace
