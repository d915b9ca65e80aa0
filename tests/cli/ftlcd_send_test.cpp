// ftlcd-send as a user runs it: exit status, messages, and what reaches the chip.
#include "device/capture_record.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using TOp = TCaptureRecord::TOp;

// A millisecond in the unit the checks below take a record's t to be in, nanoseconds: 20 * Ms is
// 20,000,000.
constexpr long long Ms = 1000 * 1000;

// What a finished run left behind: its exit code and the whole of both output streams.
struct TRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects what it left. The wait is checked with EXPECT because
// gtest's ASSERT macros return without a value and cannot stand in a function that returns one;
// after a timeout the test has failed but goes on with whatever was collected.
TRun run(const QStringList& arguments,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(FTLCD_SEND, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Reads one record from each line of the capture. A line that does not parse fails the test but
// still adds a record, so indexes keep matching line numbers. The tests that index the list check
// it first.
std::vector<TCaptureRecord> readCapture(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TCaptureRecord> records;
    while (!file.atEnd()) {
        TCaptureRecord record;
        QString error;
        EXPECT_TRUE(ParseCaptureRecord(file.readLine().trimmed(), record, error))
            << error.toStdString();
        records.push_back(record);
    }
    return records;
}

TEST(FtlcdSend, SimulatedSessionWritesThePreparationAndTheText) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("out.jsonl");
    const TRun result = run({"--simulate", "--capture", capture, "--text", "ABC"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();

    const std::vector<TCaptureRecord> lines = readCapture(capture);
    std::vector<TOp> ops;
    for (const TCaptureRecord& line : lines) ops.push_back(line.op);
    // An ASSERT, because the checks below index the records: it fixes their number at eight, with
    // the writes at 3 to 6.
    ASSERT_EQ(ops, (std::vector<TOp>{TOp::Open, TOp::Baud, TOp::BitMode, TOp::Write, TOp::Write,
                                     TOp::Write, TOp::Write, TOp::Close}));
    EXPECT_EQ(lines[0].name, "usb_lcd_driver");
    const qsizetype sizes[] = {64, 277, 832, 832};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[3 + i].data.size(), sizes[i]);
        EXPECT_TRUE(lines[3 + i].ok);
    }
    // The gaps are between the starts of neighbouring records as logged: 2 is the bit mode, 3 to 5
    // the first three writes. They are lower bounds, so a slow machine does not fail the test.
    auto t = [&lines](std::size_t i) { return lines[i].t; };
    EXPECT_GE(t(3) - t(2), 20 * Ms);
    EXPECT_GE(t(4) - t(3), 1 * Ms);
    EXPECT_GE(t(5) - t(4), 2 * Ms);
}

TEST(FtlcdSend, BacklightGlyphsAndTextGoInThatOrder) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("out.jsonl");
    // --text comes before the other options here although its write has to come last: the order of
    // the session does not follow the order of the command line.
    const TRun result = run({"--simulate", "--capture", capture, "--text", "X", "--glyphs",
                             "polish", "--backlight", "on", "--clear"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();

    std::vector<qsizetype> sizes;
    for (const TCaptureRecord& line : readCapture(capture)) {
        if (line.op == TOp::Write) sizes.push_back(line.data.size());
    }
    // Compared with the session that sends text alone, three writes are new: the single byte, the
    // 2992 bytes and one more of 832. The single byte is the backlight's and goes before the
    // glyphs.
    EXPECT_EQ(sizes, (std::vector<qsizetype>{64, 277, 832, 1, 2992, 832, 832}));
}

// The module names the layout: a 16x2's lines are 16 cells long.
TEST(FtlcdSend, ModuleGivesTheLineLayout) {
    // The text is 32 characters, 26 letters and 6 digits, which fills both rows: A to P are the
    // first 16, Q to Z with 012345 the second. On the default 16x1 the second half would not be
    // shown.
    const TRun result = run(
        {"--simulate", "--module", "16x2", "--show", "--text", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith("ABCDEFGHIJKLMNOP\nQRSTUVWXYZ012345\n"))
        << result.out.toStdString();
}

// The capture of a real chip's session names the module whose layout the display was driven in,
// and none for a layout given cell by cell.
TEST(FtlcdSend, TheCaptureNamesTheModuleLaidOut) {
    const struct {
        QStringList layout;
        QString module;
    } cases[] = {
        {{}, "16x1"},
        {{"--module", "20x4"}, "20x4"},
        {{"--line-length", "20"}, ""},
    };
    for (const auto& [layout, module] : cases) {
        QTemporaryDir dir;
        const QString capture = dir.filePath("out.jsonl");
        // There is no --simulate here: a description that no chip has makes the open fail with
        // status 2, so no hardware is needed. The failed open is still recorded, and the module's
        // name is in that first record.
        const TRun result =
            run(QStringList{"--description", "no such display", "--capture", capture} + layout);
        EXPECT_EQ(result.status, 2) << result.err.toStdString();
        const std::vector<TCaptureRecord> lines = readCapture(capture);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].op, TOp::Open);
        EXPECT_EQ(lines[0].module, module) << layout.join(' ').toStdString();
    }
}

// ftlcd.conf's chip, module and cable, as the window reads them; the options beat them, and
// --no-settings reads none.
TEST(FtlcdSend, TheSettingsFileNamesTheChipAndTheModule) {
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("ftlcd"));
    const QString settingsPath = config.filePath("ftlcd/ftlcd.conf");
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "[device]\ndescription=my_lcd\n[display]\nmodule=16x2\nrom=a02\n"
        "[wiring]\ne=3\nrs=2\nbacklight=1\nd4=4\nd5=5\nd6=6\nd7=7\n"
        "backlight_active=high\n");
    // Closing writes the buffered text out, so that the program started below finds it in the
    // file.
    settings.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The program looks for ftlcd/ftlcd.conf below this folder, which is why the file was made in
    // a subfolder of that name.
    environment.insert("XDG_CONFIG_HOME", config.path());
    // 32 characters with the é in the last cell of a 16x2. It tells the ROMs apart: A02 has a code
    // for it, while A00 gets a plain e, so the first case passes only if rom=a02 was read. A 16x1
    // shows just the first 16 characters.
    const QString text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\u00E9";
    const struct {
        QStringList options;
        QString shown;  // the first rows
        QByteArray chip;
        QString module;
        // Whether the cable recorded is another than the default. In the second case the options
        // replace the module and the ROM, yet chip and cable still come from the file: an option
        // beats its own setting and leaves the others.
        bool onTheSettingsCable;
    } cases[] = {
        {{}, "ABCDEFGHIJKLMNOP\nQRSTUVWXYZ01234\u00E9\n", "my_lcd", "16x2", true},
        {{"--module", "16x1", "--rom", "a00"}, "ABCDEFGHIJKLMNOP\n", "my_lcd", "16x1", true},
        {{"--no-settings"}, "ABCDEFGHIJKLMNOP\n", "usb_lcd_driver", "16x1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        QTemporaryDir dir;
        const QString capture = dir.filePath("out.jsonl");
        const TRun result = run(
            QStringList{"--simulate", "--show", "--capture", capture, "--text", text} + c.options,
            environment);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith(c.shown)) << result.out.toStdString();
        const std::vector<TCaptureRecord> lines = readCapture(capture);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].name, c.chip);
        EXPECT_EQ(lines[0].module, c.module);
        // This works only as long as the [wiring] written above differs from DefaultCableWiring();
        // with equal maps the first two cases would fail.
        EXPECT_EQ(lines[0].wiring != DefaultCableWiring(), c.onTheSettingsCable);
    }

    // A file the window would refuse is refused, naming the file and the key.
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Opening with WriteOnly emptied the file, so this section is all it holds now, and the
    // earlier settings are gone.
    settings.write("[display]\nmodule=16x3\n");
    settings.close();
    const TRun refused = run({"--simulate", "--text", "A"}, environment);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.startsWith("ftlcd-send: " + settingsPath + ": [display] module"))
        << refused.err.toStdString();
    // The same file that was just refused does not matter with --no-settings, which shows that its
    // errors are not reported either.
    EXPECT_EQ(run({"--simulate", "--text", "A", "--no-settings"}, environment).status, 0);
}

TEST(FtlcdSend, AbsentDeviceIsReportedWithStatusTwo) {
    const TRun result = run({"--description", "no such display", "--text", "ABC"});
    EXPECT_EQ(result.status, 2);
    // Just the start is compared; the reason that follows is left open, unlike in the simulated
    // case below, where the whole message is fixed.
    EXPECT_TRUE(result.err.startsWith("ftlcd-send: Device inaccessible: "))
        << result.err.toStdString();
}

TEST(FtlcdSend, InaccessibleSimulatedChipSaysWhy) {
    const TRun result = run({"--simulate", "--serial", "NOPE", "--text", "ABC"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.toStdString(),
              "ftlcd-send: Device inaccessible: device not found (no simulated chip with the "
              "serial number \"NOPE\"; the simulated chip is "
              "\"usb_lcd_driver\", serial number \"FTLCDSIM\")\n");
}

// Whoever can write the locks' folder could hold or free the chip's lock behind the user's back.
TEST(FtlcdSend, ALockFolderOthersCanWriteLeavesTheChipClosed) {
    QTemporaryDir runtime;
    const QString folder = runtime.filePath("ftlcd");
    ASSERT_TRUE(QDir().mkdir(folder));
    // Owner 7, group write and execute 2 + 1 = 3, others 0: the 0730 that the message quotes. The
    // mode is set after mkdir because the umask would have cut the group's write bit from a new
    // folder's mode under the common settings.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::WriteGroup |
                                                  QFile::ExeGroup));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The lock folder is looked for as ftlcd below this one. It is checked for a simulated chip as
    // well, so the test needs no hardware.
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    const TRun result = run({"--simulate", "--text", "ABC"}, environment);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.toStdString(),
              "ftlcd-send: Device inaccessible: others can write the lock folder " +
                  folder.toStdString() + " (mode 0730)\n");
}

// The records the user asked for are data: a capture that cannot be written is a failure,
// though every call reached the chip.
TEST(FtlcdSend, ACaptureThatCannotBeWrittenFails) {
    // On Linux /dev/full opens without error and fails every write with "No space left on device",
    // so the failure shows up when records are written and not when the file is opened.
    const TRun result = run({"--simulate", "--capture", "/dev/full", "--text", "ABC"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.toStdString(),
              "ftlcd-send: cannot write the capture file /dev/full: No space left on device\n");
}

TEST(FtlcdSend, UsageErrorSendsNothing) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("out.jsonl");
    // U+2713, a check mark, has no code in the module's character ROM. The text is checked before
    // the capture file is created, so a mistake leaves no file behind.
    const TRun result = run({"--simulate", "--capture", capture, "--text", "\u2713"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("cannot show: U+2713")) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(capture));
}

TEST(FtlcdSend, UnwritableCaptureIsAnErrorBeforeAnyCall) {
    // Here opening the file is what fails, as its folder does not exist; the message has to name
    // the path given.
    const TRun result = run({"--simulate", "--capture", "/nonexistent/out.jsonl"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("/nonexistent/out.jsonl")) << result.err.toStdString();
}

// Qt reads arguments as UTF-8 whatever the locale: a name that is not would reach the file
// system with U+FFFD in its place, and could open another file than the one named.
TEST(FtlcdSend, AFileNameThatIsNotUtf8IsRefusedNotChanged) {
    QTemporaryDir dir;
    // A decoy with the name Qt would make of the bad one. Its 64 bytes are a size that --glyphs
    // accepts, so a program that used the changed name would find the file and send it instead of
    // failing.
    QFile other(dir.filePath(QString::fromUtf8("\uFFFD.bin")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray(64, '\x1F'));
    other.close();
    for (const char* locale : {"C.UTF-8", "C"}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", locale);
        // In the command below sh takes the words after its script as $0, the program, and $1, the
        // folder; printf makes the byte 0xFF from octal 377. exec puts the program in the shell's
        // place, so the exit code and standard error are the program's own.
        process.setProcessEnvironment(environment);
        // Only a shell passes the byte 0xFF on as it is.
        process.start("/bin/sh",
                      {"-c", R"(exec "$0" --simulate --glyphs "$1/$(printf '\377').bin")",
                       FTLCD_SEND, dir.path()});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // The argument number checked below counts from 1 after the program's name: --simulate,
        // --glyphs, then the path. MultilineOption lets ^ match at the start of a later line,
        // after one that Qt may print.
        EXPECT_EQ(process.exitCode(), 2) << locale << ": " << err.toStdString();
        // Qt 6.8 says first that it took C.UTF-8 for the C locale.
        EXPECT_TRUE(err.contains(
            QRegularExpression("^ftlcd-send: argument 3", QRegularExpression::MultilineOption)))
            << err.toStdString();
        // The byte has to be quoted as an escape: written raw, it would come out as U+FFFD again
        // and not tell the user what is wrong.
        EXPECT_TRUE(err.contains("\\xff.bin")) << err.toStdString();
    }
}

TEST(FtlcdSend, HelpPrintsTheUsage) {
    const TRun result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.startsWith("Usage: ftlcd-send")) << result.out.toStdString();

    const TRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // FTLCD_VERSION is joined to its neighbours while compiling, so it has to be defined as a
    // string literal.
    EXPECT_EQ(version.out, "ftlcd-send " FTLCD_VERSION "\n");
}

}  // namespace
