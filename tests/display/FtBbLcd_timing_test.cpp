// The component's sleeps, measured on the capture's timestamps (read just before each call
// reaches the chip), not on the wall time of the test.
#include "device/capture_backend.h"
#include "display/FtBbLcd.h"
#include "support/recording_backend.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Timestamps count nanoseconds, so 20 * Ms is 20,000,000 of them.
constexpr long long Ms = 1000 * 1000;

TEST(FtLcdTiming, OpenWaitsAfterBitBangModeIdleFillAndInitialisation) {
    QTemporaryDir dir;
    const QString path = dir.filePath("capture.jsonl");
    TRecordingBackend chip;
    QString error;
    auto capture = TCaptureBackend::create(path, chip, error);
    ASSERT_TRUE(capture) << error.toStdString();
    TInstalledBackend installed(*capture);

    // Declared after the capture and its installation, so it is destroyed before them. Anything
    // its destructor does comes after the file has been read, and so is not among the records
    // checked here.
    TFtLcd lcd(nullptr);
    lcd.SetDeviceDescription("usb_lcd_driver");
    lcd.SetDoubleLine(true);
    lcd.SetActive(true);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<TCaptureRecord> records;
    while (!file.atEnd()) {
        TCaptureRecord record;
        ASSERT_TRUE(ParseCaptureRecord(file.readLine().trimmed(), record, error))
            << error.toStdString();
        records.push_back(record);
    }
    // Ends the test on any other count, as the checks below index up to record 5.
    ASSERT_EQ(records.size(), 6u);
    auto t = [&records](int i) { return records[static_cast<std::size_t>(i)].t; };
    EXPECT_EQ(records[2].op, TCaptureRecord::TOp::BitMode);
    // Each gap runs from the start of one call to the start of the next, so it holds the call
    // itself plus the sleep. That is why only lower bounds are checked.
    EXPECT_GE(t(3) - t(2), 20 * Ms);
    EXPECT_GE(t(4) - t(3), 1 * Ms);
    EXPECT_GE(t(5) - t(4), 2 * Ms);
}

}  // namespace
