// Finding and opening the chip through libftdi1 and libusb: by description, by serial
// number, among several devices, and when the device is there but cannot be had.
#include "usb_fixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

struct TOpenCase {
    const char* title;
    TFtOpenBy by;
    const char* name;
    bool opens;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TOpenCase& test, std::ostream* out) {
    *out << test.title;
}

class UsbOpen : public UsbFixture, public ::testing::WithParamInterface<TOpenCase> {};

TEST_P(UsbOpen, FindsTheChipByItsStrings) {
    const TOpenCase& test = GetParam();
    TFtHandle handle = NoDevice;
    const bool opened = test.by == TFtOpenBy::Description ? FtOpenByDescription(test.name, handle)
                                                          : FtOpenBySerialNumber(test.name, handle);
    EXPECT_EQ(opened, test.opens);
    EXPECT_EQ(handle != NoDevice, test.opens);
    FtClose(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UsbOpen,
    ::testing::Values(
        TOpenCase{"Description", TFtOpenBy::Description, "usb_lcd_driver", true},
        TOpenCase{"SerialNumber", TFtOpenBy::SerialNumber, "FTLCD001", true},
        TOpenCase{"UnknownDescription", TFtOpenBy::Description, "usb_lcd", false},
        TOpenCase{"SerialGivenAsDescription", TFtOpenBy::Description, "FTLCD001", false},
        TOpenCase{"DescriptionGivenAsSerial", TFtOpenBy::SerialNumber, "usb_lcd_driver", false},
        TOpenCase{"Empty", TFtOpenBy::Description, "", false}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(UsbFixture, OfTwoDevicesTheNamedOneIsOpened) {
    TEmulatedUsbDevice& other = bus.plugIn({"FTDI", "other_device", "FTOTHER1"});
    for (TEmulatedUsbDevice* wanted : {&device, &other}) {
        TFtHandle handle = NoDevice;
        ASSERT_TRUE(FtOpenByDescription(wanted->chip().identity().description.c_str(), handle));
        const std::uint8_t marker = 0x5A;
        bool failed = true;
        FtWrite(handle, &marker, 1, failed);
        FtClose(handle);
        EXPECT_FALSE(failed);
        EXPECT_EQ(wanted->chip().bulkOutTransfers(), std::vector<QByteArray>{"\x5A"});
    }
}

TEST_F(UsbFixture, ADeviceThatCannotBeClaimedIsInaccessibleWithAHint) {
    device.setFault(TUsbFault::ClaimRefused);
    ::testing::internal::CaptureStderr();
    lcd.SetActive(true);
    const std::string hint = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(lcd.Active());
    EXPECT_EQ(lcd.Handle(), NoDevice);
    EXPECT_EQ(notices, std::vector<QString>{"Device inaccessible"});
    EXPECT_THAT(hint, HasSubstr("an FTDI device is attached but could not be opened"));
    EXPECT_THAT(hint, HasSubstr("packaging/udev"));
    EXPECT_TRUE(device.chip().bulkOutTransfers().empty());
}

}  // namespace
