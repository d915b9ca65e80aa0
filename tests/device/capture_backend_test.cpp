#include "device/capture_backend.h"
#include "support/recording_backend.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

class CaptureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QString error;
        capture = TCaptureBackend::create(path, chip, error);
        ASSERT_TRUE(capture) << error.toStdString();
    }

    // The lines written so far, with the time stamps cut out.
    std::vector<QByteArray> linesWithoutTime() const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<QByteArray> lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty()) continue;
            const qsizetype comma = line.indexOf(',');
            EXPECT_TRUE(line.startsWith("{\"t\":")) << line.toStdString();
            lines.push_back("{" + line.mid(comma + 1));
        }
        return lines;
    }

    QTemporaryDir dir;
    QString path = dir.filePath("capture.jsonl");
    TRecordingBackend chip;
    std::unique_ptr<TCaptureBackend> capture;
};

TEST_F(CaptureTest, WritesOneLinePerCallWithItsKeysInOrder) {
    TFtHandle handle = NoDevice;
    ASSERT_TRUE(capture->open(TFtOpenBy::Description, "usb_lcd_driver", handle));
    capture->setBaudRate(handle, 62500);
    capture->setBitBangMode(handle, 0xFF);
    const std::uint8_t bytes[] = {0xFA, 0x0B, 0x00};
    capture->write(handle, bytes, 3);
    chip.failWrites = true;
    capture->write(handle, bytes, 1);
    capture->close(handle);
    chip.deviceAttached = false;
    capture->open(TFtOpenBy::SerialNumber, "A1", handle);

    const std::vector<QByteArray> expected = {
        R"({"op":"open","by":"description","name":"usb_lcd_driver","ok":true,"handle":4660})",
        R"({"op":"baud","handle":4660,"baud":62500,"ok":true})",
        R"({"op":"bitmode","handle":4660,"mask":255,"ok":true})",
        R"({"op":"write","handle":4660,"data":"fa0b00","failed":false})",
        R"({"op":"write","handle":4660,"data":"fa","failed":true})",
        R"({"op":"close","handle":4660})",
        R"({"op":"open","by":"serial","name":"A1","ok":false,"handle":0})",
    };
    EXPECT_EQ(linesWithoutTime(), expected);
    EXPECT_EQ(chip.ops().size(), 7u);  // every call reached the chip
}

TEST_F(CaptureTest, TimeIsMonotonicNanosecondsReadBeforeTheCall) {
    TFtHandle handle = NoDevice;
    const long long before = CaptureClockNs();
    capture->open(TFtOpenBy::Description, "x", handle);
    capture->close(handle);
    const long long after = CaptureClockNs();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const long long t1 = QJsonDocument::fromJson(file.readLine()).object()["t"].toInteger();
    const long long t2 = QJsonDocument::fromJson(file.readLine()).object()["t"].toInteger();
    EXPECT_LE(before, t1);
    EXPECT_LE(t1, t2);
    EXPECT_LE(t2, after);
}

TEST_F(CaptureTest, EachLineIsOnDiskAsSoonAsTheCallIsMade) {
    TFtHandle handle = NoDevice;
    capture->open(TFtOpenBy::Description, "x", handle);
    EXPECT_EQ(linesWithoutTime().size(), 1u);  // read while the recorder is still open
}

TEST_F(CaptureTest, NamesAreEscapedSoAnyByteSurvives) {
    const QByteArray name("q\"b\\c\n\x01\x7F\xA3\0z", 11);
    TFtHandle handle = NoDevice;
    capture->open(TFtOpenBy::Description, name, handle);

    const QByteArray line = linesWithoutTime().front();
    EXPECT_TRUE(line.contains(R"("name":"q\"b\\c\u000a\u0001\u007f\u00a3\u0000z")"))
        << line.toStdString();
    const QString parsed = QJsonDocument::fromJson(line).object()["name"].toString();
    EXPECT_EQ(parsed.toLatin1(), name);
}

TEST(Capture, UnwritableFileIsAnErrorAtStart) {
    TRecordingBackend chip;
    QString error;
    EXPECT_FALSE(TCaptureBackend::create("/nonexistent-dir/capture.jsonl", chip, error));
    EXPECT_TRUE(error.contains("/nonexistent-dir/capture.jsonl")) << error.toStdString();
}

}  // namespace
