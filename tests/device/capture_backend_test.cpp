#include "device/capture_backend.h"
#include "device/host_clock.h"
#include "support/recording_backend.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

using TOp = TCaptureRecord::TOp;

// The records in a capture file, as the replay reads them.
std::vector<TCaptureRecord> ReadRecords(const QString& path) {
    QFile file(path);
    // The ASSERT_ macros return without a value and so do not compile in a function that returns a
    // vector; a failure here is noted and reading goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<TCaptureRecord> records;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Splitting at newlines leaves an empty piece after the last one, which is no record.
        if (line.isEmpty()) continue;
        TCaptureRecord record;
        QString error;
        EXPECT_TRUE(ParseCaptureRecord(line, record, error)) << error.toStdString();
        records.push_back(record);
    }
    return records;
}

class CaptureTest : public ::testing::Test {
  protected:
    // Creation is done here and not in the constructor because ASSERT_TRUE needs a void function;
    // when it fails, gtest skips the test's body, which would use a null recorder.
    void SetUp() override {
        QString error;
        capture = TCaptureBackend::create(path, chip, error);
        ASSERT_TRUE(capture) << error.toStdString();
    }

    // The records written so far, with the time stamps cut out.
    std::vector<TCaptureRecord> recordsWithoutTime() const {
        std::vector<TCaptureRecord> records = ReadRecords(path);
        // 0 is also a record's default time, so expected records can leave t out.
        for (TCaptureRecord& record : records) record.t = 0;
        return records;
    }

    // The order of the members matters: path is built from dir, and destruction runs backwards, so
    // the recorder goes before the chip it calls and before the directory that holds its file.
    QTemporaryDir dir;
    QString path = dir.filePath("capture.jsonl");
    TRecordingBackend chip;
    std::unique_ptr<TCaptureBackend> capture;
};

TEST_F(CaptureTest, WritesOneRecordPerCallWithItsResult) {
    TFtHandle handle = NoDevice;
    ASSERT_FALSE(capture->open(OpenByDescription, "usb_lcd_driver", handle).failed());
    capture->setBaudRate(handle, 62500);
    capture->setBitBangMode(handle, 0xFF);
    const std::uint8_t bytes[] = {0xFA, 0x0B, 0x00};
    capture->write(handle, bytes, 3);
    // Set between two writes, so one test sees the same call succeed and fail.
    chip.failWrites = true;
    capture->write(handle, bytes, 1);
    capture->close(handle);
    chip.deviceAttached = false;
    capture->open(OpenBySerialNumber, "A1", handle);

    constexpr TFtHandle Open = TRecordingBackend::OpenHandle;
    // Fields left out have their defaults, among them ok = true and opening by description. The
    // failed write still holds its byte 0xFA: data is what was handed over, and ok tells how it
    // went. The zero byte in the first write is why its length is given.
    const std::vector<TCaptureRecord> expected = {
        {.op = TOp::Open, .handle = Open, .name = "usb_lcd_driver"},
        {.op = TOp::Baud, .handle = Open, .baud = 62500},
        {.op = TOp::BitMode, .handle = Open, .mask = 0xFF},
        {.op = TOp::Write, .handle = Open, .data = QByteArray("\xFA\x0B\x00", 3)},
        {.op = TOp::Write, .handle = Open, .ok = false, .data = "\xFA"},
        {.op = TOp::Close, .handle = Open},
        {.op = TOp::Open, .by = OpenBySerialNumber, .name = "A1", .ok = false},
    };
    EXPECT_EQ(recordsWithoutTime(), expected);
    EXPECT_EQ(chip.ops().size(), 7u);  // every call reached the chip
    EXPECT_EQ(capture->error(), "");
}

TEST_F(CaptureTest, TimeIsTheHostClockReadBeforeTheCall) {
    TFtHandle handle = NoDevice;
    const long long before = HostClockNs();
    capture->open(OpenByDescription, "x", handle);
    capture->close(handle);
    const long long after = HostClockNs();

    const std::vector<TCaptureRecord> records = ReadRecords(path);
    ASSERT_EQ(records.size(), 2u);
    // Not strictly less, since two readings of the clock may be equal.
    EXPECT_LE(before, records[0].t);
    EXPECT_LE(records[0].t, records[1].t);
    EXPECT_LE(records[1].t, after);
}

TEST_F(CaptureTest, EachLineIsOnDiskAsSoonAsTheCallIsMade) {
    TFtHandle handle = NoDevice;
    capture->open(OpenByDescription, "x", handle);
    EXPECT_EQ(recordsWithoutTime().size(), 1u);  // read while the recorder is still open
}

// The recorder hands the chip's failure back unchanged, through the chip API too.
TEST_F(CaptureTest, TheChipsFailureIsPassedBack) {
    // FtOpenByDescription takes no backend, so the recorder is installed for it to reach.
    const TInstalledBackend installed(*capture);
    TFtHandle handle = NoDevice;
    TFtFailure failure;
    chip.deviceAttached = false;
    EXPECT_FALSE(FtOpenByDescription("x", handle, failure));
    EXPECT_EQ(failure, TRecordingBackend::NotFound);
    chip.deviceAttached = true;
    ASSERT_TRUE(FtOpenByDescription("x", handle, failure));
    chip.failWrites = true;
    EXPECT_EQ(capture->write(handle, reinterpret_cast<const std::uint8_t*>("A"), 1),
              TRecordingBackend::WriteTimedOut);
}

TEST(Capture, UnwritableFileIsAnErrorAtStart) {
    TRecordingBackend chip;
    QString error;
    EXPECT_FALSE(TCaptureBackend::create("/nonexistent-dir/capture.jsonl", chip, error));
    EXPECT_TRUE(error.contains("/nonexistent-dir/capture.jsonl")) << error.toStdString();
}

// The file opens, but nothing fits: each call still reaches the chip, and the first lost
// line is remembered for the program to report.
TEST(Capture, AFullDiskIsRememberedAndTheCallsGoOn) {
    TRecordingBackend chip;
    QString error;
    // On Linux /dev/full opens normally and fails each write with "no space left", so creation
    // succeeds and the loss shows only with the first record.
    const auto capture = TCaptureBackend::create("/dev/full", chip, error);
    ASSERT_TRUE(capture) << error.toStdString();
    TFtHandle handle = NoDevice;
    EXPECT_FALSE(capture->open(OpenByDescription, "x", handle).failed());
    capture->close(handle);

    EXPECT_EQ(capture->error(), "cannot write the capture file /dev/full: No space left on device");
    EXPECT_EQ(chip.ops(), (std::vector<std::string>{"open", "close"}));
}

}  // namespace
