// A chip that goes away or stops answering while the display is open: the write fails and is
// flagged with its reason, the rest of the run does not write into the dead device, nothing
// hangs, and the display is usable again once the chip is back.
#include "device/libftdi_backend.h"
#include "usb_fixture.h"

#include <gmock/gmock.h>
#include <chrono>

namespace {

using UsbFailures = UsbFixture;

using ::testing::ElementsAre;

constexpr char Text[] = "NAPIS";

TEST_F(UsbFailures, UnplugWhileOpenFailsTheWriteThenPlugBackOpensAgain) {
    lcd.SetActive(true);
    ASSERT_TRUE(lcd.Active());

    bus.unplug(device);
    lcd.SetText(Text);
    EXPECT_TRUE(lcd.WriteError());
    EXPECT_THAT(writeFailures,
                ElementsAre(TFtFailure{TFtError::DeviceUnplugged, "device unplugged"}));
    lcd.SetBacklight(true);  // not tried on a device that is gone
    EXPECT_EQ(writeFailures.size(), 1u);
    lcd.SetActive(false);

    lcd.SetActive(true);
    EXPECT_FALSE(lcd.Active());
    EXPECT_THAT(notices, ElementsAre(TFtFailure{TFtError::DeviceNotFound,
                                                "device not found (no FTDI device is attached)"}));

    bus.plugBack(device);
    lcd.SetActive(true);
    ASSERT_TRUE(lcd.Active());
    EXPECT_FALSE(lcd.WriteError());
    EXPECT_EQ(writeFailures.size(), 1u);
    const TModuleView view = device.chip().view();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view.cells.data()),
                         static_cast<qsizetype>(view.cells.size())),
              TFtLcd::WelcomeText);
}

TEST_F(UsbFailures, AHungTransferEndsAtTheWriteTimeOutAsAFailedWrite) {
    lcd.SetActive(true);
    ASSERT_TRUE(lcd.Active());

    device.setFault(TUsbFault::BulkOutHangs);
    const auto start = std::chrono::steady_clock::now();
    lcd.SetText(Text);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(lcd.WriteError());
    EXPECT_THAT(writeFailures, ElementsAre(TFtFailure{TFtError::WriteTimedOut, "write timed out"}));
    // Generous slack, yet well short of libftdi's own default of five seconds: the backend's
    // time-out is the one that ended the write.
    EXPECT_LT(took, std::chrono::milliseconds(TLibFtdiBackend::WriteTimeoutMs + 3000));

    // The transfer was cancelled cleanly: the next one through the chip API goes through.
    device.setFault(TUsbFault::None);
    const std::uint8_t idle = 0xFA;
    bool failed = true;
    TFtFailure failure;
    FtWrite(lcd.Handle(), &idle, 1, failed, failure);
    EXPECT_FALSE(failed);
    EXPECT_EQ(writeFailures.size(), 1u);
}

TEST_F(UsbFailures, AStalledWriteSaysSo) {
    lcd.SetActive(true);
    ASSERT_TRUE(lcd.Active());

    device.setFault(TUsbFault::BulkOutStalls);
    lcd.SetText(Text);
    EXPECT_TRUE(lcd.WriteError());
    EXPECT_THAT(writeFailures,
                ElementsAre(TFtFailure{TFtError::WriteStalled, "the chip stalled the write"}));
}

}  // namespace
