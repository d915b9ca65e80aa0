#include "sim/capture_replay.h"

#include "device/capture_backend.h"
#include "device/host_clock.h"
#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "sim/module_text.h"
#include "sim/simulated_backend.h"
#include "support/same_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <thread>

namespace {

using TOp = TCaptureRecord::TOp;

QByteArray Lines(const std::vector<TCaptureRecord>& records) {
    QByteArray text;
    for (const TCaptureRecord& record : records) text += FormatCaptureRecord(record) + '\n';
    return text;
}

// WriteOnly truncates, so a test can call this again on the same path and leave nothing of the
// earlier capture. The file is closed on return, before a replay opens it. A failed open or a
// short write gives false.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A session of the display component on the live module, through the capture recorder at path.
void CaptureSession(const QString& path, TLcdModule& live, const TCableWiring& wiring) {
    TSimulatedBackend chip(live);
    QString error;
    const auto capture = TCaptureBackend::create(path, chip, error, wiring);
    ASSERT_NE(capture, nullptr) << error.toStdString();
    FtSetBackend(capture.get());
    TFtLcd lcd(nullptr);
    lcd.SetDeviceDescription(DefaultDeviceDescription);
    lcd.SetWiring(wiring);
    lcd.SetDoubleLine(true);
    lcd.SetActive(true);
    lcd.SetBacklight(true);
    lcd.WriteCGRam(GlyphTable());
    lcd.SetText(QByteArray("\x01 replay \x07", 10));
    lcd.SetActive(false);
    FtSetBackend(nullptr);
}

TEST(CaptureReplay, ReproducesWhatTheLiveModuleShowed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("session.jsonl");
    QString error;
    const auto live =
        TLcdModule::create("16x1", TFt232Port::DefaultClockFactor, HostClockNs(), error);
    CaptureSession(path, *live, DefaultCableWiring());
    const auto replayed = ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error);
    ASSERT_NE(replayed, nullptr) << error.toStdString();
    ExpectSameView(replayed->view(), live->view());
    const TFaultRecord& wantLost = live->faults().lostStrobes;
    const TFaultRecord& gotLost = replayed->faults().lostStrobes;
    ASSERT_EQ(gotLost.count(), wantLost.count());
    EXPECT_EQ(gotLost.first()[0].byteIndex, wantLost.first()[0].byteIndex);
}

// Each open names its cable: a session on another cable, then one on the tool's own appended
// to it, each replays as it showed.
TEST(CaptureReplay, EachSessionOnTheCableItWasMadeWith) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cables.jsonl");
    const TCableWiring other({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High);
    QString error;
    const auto onOther =
        TLcdModule::create("16x1", TFt232Port::DefaultClockFactor, HostClockNs(), error, other);
    CaptureSession(path, *onOther, other);
    const auto replayedOther = ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error);
    ASSERT_NE(replayedOther, nullptr) << error.toStdString();
    ExpectSameView(replayedOther->view(), onOther->view());
    EXPECT_TRUE(replayedOther->backlightOn());

    const auto onOwn =
        TLcdModule::create("16x1", TFt232Port::DefaultClockFactor, HostClockNs(), error);
    CaptureSession(path, *onOwn, DefaultCableWiring());
    const auto replayedBoth = ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error);
    ASSERT_NE(replayedBoth, nullptr) << error.toStdString();
    EXPECT_EQ(replayedBoth->wiring(), DefaultCableWiring());
    ExpectSameView(replayedBoth->view(), onOwn->view());
    ExpectSameView(onOwn->view(), onOther->view());
}

TEST(CaptureReplay, CallsThatFailedNeverReachedTheChip) {
    QByteArray text = Lines({{.t = 0, .op = TOp::Baud, .handle = 1, .baud = 62500},
                             {.t = 1, .op = TOp::BitMode, .handle = 1, .mask = 0xFF}});
    text += "\n";  // blank lines are skipped
    text += Lines({{.t = 2, .op = TOp::Write, .handle = 1, .ok = false, .data = "\xF2"}});
    QBuffer input(&text);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    std::vector<TCaptureRecord> records;
    QString error;
    ASSERT_TRUE(ReadCapture(input, records, error)) << error.toStdString();
    // The failed write is still read as a record, and only the blank line yields none. Leaving the
    // failed call out is therefore up to FeedCapture below.
    ASSERT_EQ(records.size(), 3u);
    TLcdModule module(*FindModuleGeometry("16x1"), TFt232Port::DefaultClockFactor, 0);
    for (const TCaptureRecord& record : records) FeedCapture(record, module);
    // Baud and bit mode succeeded, so the port was ready for bytes. Had the 0xF2 been fed, it
    // would have driven the lines.
    EXPECT_FALSE(module.port().driven());
    EXPECT_FALSE(module.backlightOn());
}

// Every byte of the emulator's arithmetic stays in range for the latest time a capture may
// hold (the sanitizer would stop an overflow), and the picture is the one of time zero.
TEST(CaptureReplay, TheLatestTimeReplaysAsAnyOther) {
    QTemporaryDir dir;
    const QString path = dir.filePath("late.jsonl");
    // Lines idle, then E strobes for the controller to latch, lose and time: backlight on.
    QByteArray stream(64, '\xF2');
    for (int i = 0; i < 1000; ++i) stream += "\xF3\xF2";
    // All three calls carry the same time, so the 64 + 2 * 1000 = 2064 bytes are clocked out after
    // it. With the latest start, the emulator therefore has to count beyond MaxCaptureTimeNs.
    auto session = [&stream](long long start) {
        return Lines({{.t = start, .op = TOp::Baud, .handle = 1, .baud = 62500},
                      {.t = start, .op = TOp::BitMode, .handle = 1, .mask = 0xFF},
                      {.t = start, .op = TOp::Write, .handle = 1, .data = stream}});
    };
    QString error;
    ASSERT_TRUE(writeFile(path, session(MaxCaptureTimeNs)));
    const auto late = ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error);
    ASSERT_NE(late, nullptr) << error.toStdString();
    ASSERT_TRUE(writeFile(path, session(0)));
    const auto early = ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error);
    ASSERT_NE(early, nullptr) << error.toStdString();
    ExpectSameView(late->view(), early->view());
    // Without this, two modules that had both ignored the stream would pass as equal.
    EXPECT_TRUE(late->backlightOn());
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The last field is a fragment looked for in the error, not the whole message.
struct TMalformedCase {
    const char* name;
    QByteArray text;
    const char* says;
};

class MalformedCapture : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedCapture, IsAnErrorThatNamesTheLine) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.jsonl");
    ASSERT_TRUE(writeFile(path, GetParam().text));
    QString error;
    EXPECT_EQ(ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error), nullptr);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains(GetParam().says)) << error.toStdString();
}

// The time of 100 matters to the cases below: a following line at 99 goes back in time, while a
// second copy of this line, at an equal time, is accepted.
const QByteArray GoodLine = Lines({{.t = 100, .handle = 1}});

// Blank lines count in the numbering: in UnknownOp the good line is 1, the empty one 2 and the bad
// one 3. The time in TimeBeyondTheLatest still fits a signed 64-bit integer, so it is the range
// check that must refuse it. Several texts end without a newline, so an unfinished last line must
// be checked too.
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedCapture,
    ::testing::Values(
        TMalformedCase{"NotJson", "hello\n", "line 1: not a JSON object"},
        TMalformedCase{"NotAnObject", GoodLine + "[1,2]\n", "line 2: not a JSON object"},
        TMalformedCase{"NoTime", "{\"op\":\"close\",\"handle\":1}\n", "line 1: \"t\""},
        TMalformedCase{"FractionalTime", "{\"t\":1.5,\"op\":\"close\"}\n",
                       "line 1: \"t\" must be a whole number"},
        TMalformedCase{"TimeBeyondTheLatest",
                       GoodLine + "{\"t\":9223372036854775807,\"op\":\"close\",\"handle\":1}\n",
                       "line 2: \"t\" must be from 0 to 4611686018427387904"},
        TMalformedCase{"UnknownOp", GoodLine + "\n{\"t\":200,\"op\":\"fly\"}\n", "line 3: \"op\""},
        TMalformedCase{"OddHexData",
                       "{\"t\":1,\"op\":\"write\",\"handle\":1,\"data\":\"abc\",\"failed\":false}",
                       "line 1: \"data\""},
        TMalformedCase{"WriteWithoutFailed",
                       "{\"t\":1,\"op\":\"write\",\"handle\":1,\"data\":\"00\"}",
                       "line 1: \"failed\""},
        TMalformedCase{"MaskTooLarge",
                       "{\"t\":1,\"op\":\"bitmode\",\"handle\":1,\"mask\":256,\"ok\":true}",
                       "line 1: \"mask\""},
        TMalformedCase{"NegativeBaud",
                       "{\"t\":1,\"op\":\"baud\",\"handle\":1,\"baud\":-1,\"ok\":true}",
                       "line 1: \"baud\""},
        TMalformedCase{"TimeGoesBack", GoodLine + "{\"t\":99,\"op\":\"close\",\"handle\":1}\n",
                       "line 2: \"t\" goes back in time"}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest line is taken; one byte more is refused without reading on, so input without
// newlines (/dev/zero) ends there instead of filling the memory.
TEST(CaptureReplay, ALineIsReadUpToItsLimitAndNoFurther) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.jsonl");
    // The limit does not count the newline, so it is trimmed off before padding. JSON allows
    // trailing spaces, which makes the padded line exactly MaxCaptureLineBytes long and still
    // valid.
    QByteArray longest = GoodLine.trimmed();
    longest += QByteArray(MaxCaptureLineBytes - longest.size(), ' ');
    QString error;
    ASSERT_TRUE(writeFile(path, longest + '\n' + GoodLine));
    EXPECT_NE(ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error), nullptr)
        << error.toStdString();

    ASSERT_TRUE(writeFile(path, GoodLine + longest + " \n"));
    EXPECT_EQ(ReplayCapture(path, "16x1", TFt232Port::DefaultClockFactor, error), nullptr);
    EXPECT_EQ(error, path + " line 2: longer than 16777216 bytes");

    EXPECT_EQ(ReplayCapture("/dev/zero", "16x1", TFt232Port::DefaultClockFactor, error), nullptr);
    EXPECT_EQ(error, "/dev/zero line 1: longer than 16777216 bytes");
}

// Random captures, mostly the recorder's own lines and some only the JSON parser reads (spaces,
// upper-case hex, blank lines), replayed as ftlcd-send does and, line by line through the
// JSON parser alone, into a module of their own: the two show and report the same.
namespace differential {

// Lines the recorder does not write but a reader takes: the same call, spelt otherwise.
QByteArray Respelt(const QByteArray& line, std::mt19937_64& random) {
    const QByteArray dataKey = "\"data\":\"";
    // When there is no data key, indexOf gives -1 and this becomes 8 - 1 = 7, below the key's
    // length; a key that is found gives at least 8. Case 1 uses that to tell the two apart.
    const qsizetype data = line.indexOf(dataKey) + dataKey.size();
    switch (random() % 8) {
        case 0:
            return QByteArray(line).replace(":", ": ");
        // Upper-casing the rest of the line also changes the key and the literal behind the data,
        // and JSON is case-sensitive, so these are put back: f2","failed":false turns into
        // F2","FAILED":FALSE and then F2","failed":false. The hex digits cannot be hit, since each
        // replaced word has a letter beyond F.
        case 1:
            if (data < dataKey.size()) return line;
            return line.left(data) + line.mid(data)
                                         .toUpper()
                                         .replace("FAILED", "failed")
                                         .replace("TRUE", "true")
                                         .replace("FALSE", "false");
        case 2:
            return "\n" + line + " ";
        default:
            return line;
    }
}

// Thirteen calls in sixteen are writes, and one call in eight is marked as failed, so both replays
// must also agree on what to leave out.
TCaptureRecord RandomCall(long long t, std::mt19937_64& random) {
    const std::uint32_t bauds[] = {0, 9600, 62500, 115200};
    TCaptureRecord call{.t = t, .handle = 1, .ok = random() % 8 != 0};
    switch (random() % 16) {
        case 0:
            call.op = TOp::Baud;
            call.baud = bauds[random() % 4];
            break;
        case 1:
            call.op = TOp::BitMode;
            call.mask = random() % 2 == 0 ? 0xFF : static_cast<std::uint8_t>(random());
            break;
        case 2:
            call.op = random() % 2 == 0 ? TOp::Open : TOp::Close;
            call.name = QByteArray::number(random() % 1000);
            break;
        default: {
            call.op = TOp::Write;
            // Now and then longer than the reader's block, so lines run across blocks.
            const std::uint64_t longest = random() % 100 == 0 ? 300'000 : 3'000;
            // The length may be zero. A long write reaches 299,999 bytes, which is twice as many
            // hex digits on the line.
            call.data.resize(static_cast<qsizetype>(random() % longest));
            for (char& byte : call.data) byte = static_cast<char>(random());
            break;
        }
    }
    return call;
}

std::unique_ptr<TLcdModule> ReplayedThroughJson(const QByteArray& text, const QString& moduleName,
                                                int clockFactor) {
    std::vector<TCaptureRecord> records;
    // A text that ends in a newline splits into one extra empty piece, which is skipped like any
    // blank line.
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().isEmpty()) continue;
        TCaptureRecord record;
        QString error;
        // EXPECT is used because an ASSERT can only return from a void function.
        EXPECT_TRUE(ParseCaptureRecord(line, record, error)) << error.toStdString();
        records.push_back(record);
    }
    QString error;
    // The module starts at the first record's time, or at zero without records. The caller has
    // already had ReplayCapture create a module of this name and clock factor, so the result is
    // used unchecked.
    auto module =
        TLcdModule::create(moduleName, clockFactor, records.empty() ? 0 : records.front().t, error);
    for (const TCaptureRecord& record : records) FeedCapture(record, *module);
    return module;
}

TEST(CaptureReplay, TheRecordersLinesReplayAsTheJsonParserReadsThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath("random.jsonl");
    const char* const modules[] = {"16x1", "16x2", "20x4"};
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // The standard fixes this generator's output, and the values are taken with plain
        // remainders, so a seed named in a failure rebuilds the same capture anywhere.
        std::mt19937_64 random(seed);
        // Remainders by 3 and by 2 together pair each module with each clock factor twice over the
        // twelve seeds.
        const QString moduleName = modules[seed % 3];
        const int clockFactor =
            seed % 2 == 0 ? TFt232Port::DefaultClockFactor : TFt232Port::AppNoteClockFactor;
        // Baud and bit mode first, so most writes reach the lines.
        long long t = static_cast<long long>(random() % MaxCaptureTimeNs / 2);
        QByteArray text = Lines({{.t = t, .op = TOp::Baud, .handle = 1, .baud = 62500},
                                 {.t = t, .op = TOp::BitMode, .handle = 1, .mask = 0xFF}});
        const auto calls = 30 + random() % 200;
        // At most 229 calls, each less than 20 ms after the one before, add under 5 seconds to a
        // start below half of MaxCaptureTimeNs, so the time stays in range and never goes back.
        for (std::uint64_t call = 0; call < calls; ++call) {
            // Now at once, now behind the queue, now after it has drained.
            t += static_cast<long long>(random() % 3 == 0 ? 0 : random() % 20'000'000);
            text += Respelt(FormatCaptureRecord(RandomCall(t, random)), random) + '\n';
        }
        if (seed % 4 == 0) text.chop(1);  // the last line without its newline
        ASSERT_TRUE(writeFile(path, text));

        QString error;
        const auto replayed = ReplayCapture(path, moduleName, clockFactor, error);
        ASSERT_NE(replayed, nullptr) << error.toStdString();
        const auto throughJson = ReplayedThroughJson(text, moduleName, clockFactor);
        ExpectSameView(replayed->view(), throughJson->view());
        EXPECT_EQ(ModuleText(*replayed), ModuleText(*throughJson));
        // The byte count would reveal a write that one path dropped or cut short without changing
        // the picture.
        EXPECT_EQ(replayed->port().bytesWritten(), throughJson->port().bytesWritten());
    }
}

}  // namespace differential

// The capture is read to its end before the module is named: a bad line is told first.
TEST(CaptureReplay, AnUnknownModuleIsAnErrorOnceTheCaptureIsRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.jsonl");
    QString error;
    for (const QByteArray& text : {QByteArray(), GoodLine + GoodLine}) {
        ASSERT_TRUE(writeFile(path, text));
        EXPECT_EQ(ReplayCapture(path, "16x3", TFt232Port::DefaultClockFactor, error), nullptr);
        EXPECT_TRUE(error.startsWith("unknown module \"16x3\"")) << error.toStdString();
    }
    ASSERT_TRUE(writeFile(path, GoodLine + "hello\n"));
    EXPECT_EQ(ReplayCapture(path, "16x3", TFt232Port::DefaultClockFactor, error), nullptr);
    // The words in brackets are Qt's own text for the parse error.
    EXPECT_EQ(error, path + " line 2: not a JSON object (illegal value)");
}

struct TUnreadableCase {
    const char* name;
    QString path;
};

// A source that cannot be opened, or whose reads fail, is no capture at all: never an empty one.
TEST(CaptureReplay, ASourceThatCannotBeReadIsAnError) {
    const QTemporaryDir dir;
    const TUnreadableCase cases[] = {
        {"missing", "/nonexistent/c.jsonl"},
        {"a directory", dir.path()},
        // Opens, but a read at offset 0 fails: no page is mapped there.
        {"an I/O error", "/proc/self/mem"},
    };
    for (const TUnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(ReplayCapture(c.path, "16x1", TFt232Port::DefaultClockFactor, error), nullptr);
        // The reason after the colon comes from the system, so it only has to be there; its
        // wording is not compared.
        const QString said = "cannot read the capture file " + c.path + ": ";
        EXPECT_TRUE(error.startsWith(said) && error.size() > said.size()) << error.toStdString();
    }
}

// An empty file, or a pipe whose writer is done, ends the capture where it ends.
TEST(CaptureReplay, TheEndOfAFileOrPipeIsTheEndOfTheCapture) {
    const QTemporaryDir dir;
    const QString empty = dir.filePath("empty.jsonl");
    ASSERT_TRUE(writeFile(empty, ""));
    QString error;
    const auto none = ReplayCapture(empty, "16x1", TFt232Port::DefaultClockFactor, error);
    ASSERT_NE(none, nullptr) << error.toStdString();
    // An empty capture must leave the module as it is at power-on, so a fresh one started at time
    // zero is the reference.
    EXPECT_EQ(ModuleText(*none),
              ModuleText(*TLcdModule::create("16x1", TFt232Port::DefaultClockFactor, 0, error)));

    const QString fifo = dir.filePath("capture.fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The replay's open waits for this writer.
    std::thread writer([&] { writeFile(fifo, GoodLine); });
    // Opening a FIFO waits for the other end on both sides, so reader and writer need a thread
    // each. The writer closes its end after one line, and the replay takes that as the end of the
    // capture.
    const auto piped = ReplayCapture(fifo, "16x1", TFt232Port::DefaultClockFactor, error);
    // The join comes before the check because destroying a thread that is still joinable ends the
    // program.
    writer.join();
    EXPECT_NE(piped, nullptr) << error.toStdString();
}

}  // namespace
