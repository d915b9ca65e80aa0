// ftlcd-send's emulated module as a user meets it: --simulate, --module, --show, --png and
// --replay.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The outcome of one finished run. out holds at least one element, because splitting an empty
// string gives a list with one empty string; a run that printed nothing on standard output
// therefore compares equal to QStringList{""}, as the error tests below expect.
struct TRun {
    int status = -1;
    QStringList out;  // lines
    QString err;
};

// Runs the program that the FTLCD_SEND macro names, passing the arguments directly with no shell,
// so backslashes and spaces need no quoting. It returns a value, which rules out ASSERT_*; a run
// that exceeds 60 s is recorded as a failure and the function still goes on to collect what it
// can.
TRun run(const QStringList& arguments) {
    QProcess process;
    process.start(FTLCD_SEND, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Without this the final newline would give split() an extra empty element, and the checks on
    // the number of lines would be off by one. Only one newline goes, so a blank last line would
    // still be seen.
    if (out.endsWith('\n')) out.chop(1);
    return {process.exitCode(), out.split('\n'),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The fault lines carry times that differ from run to run; the byte positions do not.
QString withoutTimes(QString line) {
    // The pattern includes the space before "at", so "byte 70 at 1.5 ms)" becomes "byte 70)".
    // remove() edits in place, hence the parameter taken by value.
    return line.remove(QRegularExpression(" at [0-9.]+ ms"));
}

// Byte 70 in the last check is the 64 bytes of idle fill sent at device start plus offset 6 in the
// initialisation stream, where E falls for the low nibble of the first function set. A change to
// either length moves this number.
TEST(FtlcdSendShow, PrintsThe16x1ModulesRowAndItsBacklight) {
    const TRun r = run({"--simulate", "--show", "--text", "ABC"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_GE(r.out.size(), 2);
    EXPECT_EQ(r.out[0], "ABC             ");
    EXPECT_EQ(r.out[1], "backlight: off");
    EXPECT_EQ(r.out[2], "display: on");
    // From power-on the initialisation's first function set loses its second nibble.
    EXPECT_EQ(withoutTimes(r.out.value(3)), "lost strobes (controller busy): 1 (first: byte 70)");
}

TEST(FtlcdSendShow, PrintsEveryRowOfTheChosenModuleWithEscapes) {
    // Five codes fill five cells: 00 and 07 are custom glyphs and print as one digit, 5C and 7E
    // are not the ASCII characters in the A00 ROM and print in hex, and 41 is a plain A. Fifteen
    // blanks complete the 20 cells, however many characters the escapes take.
    const TRun r = run(
        {"--simulate", "--module", "20x4", "--backlight", "on", "--show", "--hex", "00075c7e41"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString blankRow(20, ' ');
    EXPECT_EQ(r.out.mid(0, 5), (QStringList{"\\0\\7\\x5C\\x7EA" + QString(15, ' '), blankRow,
                                            blankRow, blankRow, "backlight: on"}));
}

// On an A02 module the Latin-1 letters and the tilde are its own; the backslash still an escape,
// and a Cyrillic capital, which is no Latin-1 letter, too.
TEST(FtlcdSendShow, OnAnA02ModulePrintsItsLetters) {
    const TRun typed = run({"--simulate", "--rom", "a02", "--show", "--text", "Äé~\\Б"});
    ASSERT_EQ(typed.status, 0) << typed.err.toStdString();
    EXPECT_EQ(typed.out[0], "Äé~\\x5C\\x80" + QString(11, ' '));
    // The same codes on an A00 module.
    const TRun a00 = run({"--simulate", "--show", "--hex", "c4e97e5c80"});
    ASSERT_EQ(a00.status, 0) << a00.err.toStdString();
    // Every one of the five codes is escaped here, although three of them printed as letters or a
    // tilde on the A02 module.
    EXPECT_EQ(a00.out[0], "\\xC4\\xE9\\x7E\\x5C\\x80" + QString(11, ' '));
}

TEST(FtlcdSendShow, AtTheAppNoteClockNothingElseIsLost) {
    const TRun r = run({"--simulate", "--clock-factor", "16", "--show", "--text", "fast"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out[0], "fast            ");
    // One row, the backlight, the display state and a single fault line; a further kind of fault
    // would show as a fifth line.
    EXPECT_EQ(r.out.size(), 4);
}

TEST(FtlcdSendReplay, ShowsWhatTheRecordedSessionShowed) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("session.jsonl");
    const TRun live =
        run({"--simulate", "--capture", capture, "--show", "--text", "Zażółć", "--module", "16x2"});
    ASSERT_EQ(live.status, 0) << live.err.toStdString();
    const TRun replayed = run({"--replay", capture, "--module", "16x2", "--show"});
    ASSERT_EQ(replayed.status, 0) << replayed.err.toStdString();
    // The loop indexes both lists by the live run's length, so a difference in length has to stop
    // the test first.
    ASSERT_EQ(replayed.out.size(), live.out.size());
    for (qsizetype i = 0; i < live.out.size(); ++i) {
        EXPECT_EQ(withoutTimes(replayed.out[i]), withoutTimes(live.out[i]));
    }
    EXPECT_EQ(live.out[0], "Za\\5\\7\\0\\4" + QString(10, ' '));  // ż ó ł ć: the glyphs
}

// The capture names the module it was made for: the replay takes it unless --module says
// otherwise, and a capture made before it was named replays on the default one.
TEST(FtlcdSendReplay, OnTheModuleTheCaptureNames) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("session.jsonl");
    // The 32 characters fill both rows of the 16x2 module: A to P in the first, Q to 5 in the
    // second.
    const TRun live = run({"--simulate", "--module", "16x2", "--capture", capture, "--show",
                           "--text", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"});
    ASSERT_EQ(live.status, 0) << live.err.toStdString();
    const TRun named = run({"--replay", capture, "--show"});
    ASSERT_EQ(named.status, 0) << named.err.toStdString();
    EXPECT_EQ(named.out.mid(0, 2), live.out.mid(0, 2));

    const TRun asked = run({"--replay", capture, "--module", "16x1", "--show"});
    ASSERT_EQ(asked.status, 0) << asked.err.toStdString();
    // A 16x1 module shows its right half from the start of the controller's second line. The same
    // recorded bytes thus give the first eight cells of each 16x2 row: ABCDEFGH, then QRSTUVWX.
    EXPECT_EQ(asked.out[0], "ABCDEFGHQRSTUVWX");
    EXPECT_EQ(asked.out[1], "backlight: off");

    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The comma goes with the field, so the line stays valid JSON. If the field were written
    // differently, nothing would be replaced and the replay would still come up as 16x2, failing
    // the comparison of the first row below.
    QByteArray older = file.readAll().replace(",\"module\":\"16x2\"", "");
    file.close();
    const QString olderCapture = dir.filePath("older.jsonl");
    QFile olderFile(olderCapture);
    ASSERT_TRUE(olderFile.open(QIODevice::WriteOnly));
    olderFile.write(older);
    olderFile.close();
    const TRun unnamed = run({"--replay", olderCapture, "--show"});
    ASSERT_EQ(unnamed.status, 0) << unnamed.err.toStdString();
    EXPECT_EQ(unnamed.out[0], asked.out[0]);
    EXPECT_EQ(unnamed.out.size(), asked.out.size());
}

// A capture holds codes, not letters: the replay's --rom says what they look like.
TEST(FtlcdSendReplay, ShowsTheCodesAsTheRomNamed) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("session.jsonl");
    const TRun live = run({"--simulate", "--rom", "a02", "--capture", capture, "--text", "Grüße"});
    ASSERT_EQ(live.status, 0) << live.err.toStdString();
    const TRun a02 = run({"--replay", capture, "--rom", "a02", "--show"});
    ASSERT_EQ(a02.status, 0) << a02.err.toStdString();
    EXPECT_EQ(a02.out[0], "Grüße" + QString(11, ' '));
    const TRun a00 = run({"--replay", capture, "--show"});
    // The codes for ü and ß are FC and DF; with the default ROM they print as escapes, while the
    // ASCII letters around them stay readable.
    EXPECT_EQ(a00.out[0], "Gr\\xFC\\xDFe" + QString(11, ' '));
}

// Another cable, driven and emulated alike, shows what the tool's own cable shows; its capture
// replays on it.
TEST(FtlcdSendWiring, AnotherCableShowsTheSameAndReplaysOnIt) {
    const QStringList session = {"--simulate", "--module", "16x2",   "--backlight", "on",
                                 "--show",     "--glyphs", "polish", "--text",      "Zażółć gęślą"};
    const TRun own = run(session);
    ASSERT_EQ(own.status, 0) << own.err.toStdString();
    QTemporaryDir dir;
    // The first cable moves every signal and inverts nothing in what is shown; the second runs the
    // data lines in descending order and assigns no backlight line, yet must still report the
    // backlight as on, like the tool's own cable.
    for (const QString wiring : {"e=3,rs=2,backlight=1,d4=4,d5=5,d6=6,d7=7,backlight_active=high",
                                 "e=7,rs=6,d4=3,d5=2,d6=1,d7=0,backlight_active=none"}) {
        SCOPED_TRACE(wiring.toStdString());
        // The hash gives each cable its own file name without the commas and equals signs; it only
        // has to stay the same within this process.
        const QString capture = dir.filePath(QString::number(qHash(wiring)) + ".jsonl");
        const TRun other = run(session + QStringList{"--wiring", wiring, "--capture", capture});
        ASSERT_EQ(other.status, 0) << other.err.toStdString();
        // No --wiring is passed, so the replay can match only if it takes the cable from the
        // capture.
        const TRun replayed = run({"--replay", capture, "--module", "16x2", "--show"});
        ASSERT_EQ(replayed.status, 0) << replayed.err.toStdString();
        ASSERT_EQ(other.out.size(), own.out.size());
        ASSERT_EQ(replayed.out.size(), own.out.size());
        for (qsizetype i = 0; i < own.out.size(); ++i) {
            EXPECT_EQ(withoutTimes(other.out[i]), withoutTimes(own.out[i]));
            EXPECT_EQ(withoutTimes(replayed.out[i]), withoutTimes(own.out[i]));
        }
    }
    // The loop proves only that the runs agree; this pins down what they agree on. Index 2 follows
    // the two rows.
    EXPECT_EQ(own.out.value(2), "backlight: on");
}

TEST(FtlcdSendReplay, AMalformedCaptureIsAnErrorNamingTheLine) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("bad.jsonl");
    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first record is complete and the second lacks the rest of its write, so the message must
    // count lines from 1 and name the second.
    file.write("{\"t\":1,\"op\":\"close\",\"handle\":1}\n{\"t\":2,\"op\":\"write\"}\n");
    file.close();
    const TRun r = run({"--replay", capture, "--show"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("line 2")) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringList{""});
}

// /proc/self/mem opens, but its first read fails: no page is mapped at offset 0.
TEST(FtlcdSendReplay, AFailedReadIsAnErrorAndNoEmptyModule) {
    const TRun r = run({"--replay", "/proc/self/mem", "--show"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.toStdString(),
              "ftlcd-send: cannot read the capture file /proc/self/mem: Input/output error\n");
    EXPECT_EQ(r.out, QStringList{""});
}

TEST(FtlcdSendReplay, EndlessInputEndsAtTheLineLimit) {
    // /dev/zero never delivers a newline, so the first line grows until the limit of 16777216
    // bytes (16 MiB) ends it.
    const TRun r = run({"--replay", "/dev/zero", "--show"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.toStdString(), "ftlcd-send: /dev/zero line 1: longer than 16777216 bytes\n");
}

TEST(FtlcdSendPng, SavesAPicture) {
    QTemporaryDir dir;
    const QString png = dir.filePath("module.png");
    const TRun r = run({"--simulate", "--png", png, "--text", "ABC"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PNG file opens with an eight-byte signature, of which the first four are compared. The hex
    // escape ends before the P, which is no hex digit.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
}

TEST(FtlcdSendPng, APictureThatCannotBeWrittenIsAnError) {
    // On Linux /dev/full opens normally and fails each write with "no space left", so the error
    // has to be noticed while writing, not when opening.
    const TRun r = run({"--simulate", "--png", "/dev/full", "--text", "ABC"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith("ftlcd-send: cannot write the picture to /dev/full"))
        << r.err.toStdString();
}

// name becomes the test's suffix, so it may hold only letters and digits; says is a fragment that
// standard error must contain.
struct TUsageCase {
    const char* name;
    QStringList arguments;
    const char* says;
};

class FtlcdSendModuleUsage : public ::testing::TestWithParam<TUsageCase> {};

TEST_P(FtlcdSendModuleUsage, IsRefusedWithExitStatus2) {
    const TRun r = run(GetParam().arguments);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(GetParam().says)) << r.err.toStdString();
}

// These tests never create c.jsonl, so the cases that combine it with another option also require
// the clash to be reported, not just a file that cannot be found.
INSTANTIATE_TEST_SUITE_P(
    Options, FtlcdSendModuleUsage,
    ::testing::Values(
        TUsageCase{"ShowWithoutModule", {"--show"}, "need --simulate or --replay"},
        TUsageCase{"PngWithoutModule", {"--png", "x.png"}, "need --simulate or --replay"},
        TUsageCase{
            "ClockFactorWithoutModule", {"--clock-factor", "16"}, "need --simulate or --replay"},
        // The module names the layout, and the real chip's module too.
        TUsageCase{"ModuleAndLineLength",
                   {"--module", "20x4", "--line-length", "20"},
                   "--module sets the line layout"},
        TUsageCase{"UnknownModule", {"--simulate", "--module", "16x3"}, "16x1, 16x2, 20x2"},
        TUsageCase{"OddClockFactor", {"--simulate", "--clock-factor", "5"}, "4 or 16"},
        TUsageCase{"ReplayAndSimulate", {"--replay", "c.jsonl", "--simulate"}, "--simulate"},
        TUsageCase{"ReplayAndText", {"--replay", "c.jsonl", "--text", "A"}, "--text"},
        TUsageCase{"MissingCapture", {"--replay", "/nonexistent/c.jsonl"}, "/nonexistent/c.jsonl"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
