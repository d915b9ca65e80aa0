// Finding and opening the chip through libftdi1 and libusb: by description, by serial
// number, among several devices, and when the device is there but cannot be had.
#include "usb_fixture.h"

#include <gmock/gmock.h>

namespace {

using UsbDevices = UsbFixture;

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

TEST_F(UsbDevices, OfTwoDevicesTheNamedOneIsOpened) {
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

// A chip that is there but cannot be had: the component says so, and standard error says
// where to look.
struct THintCase {
    const char* title;
    void (*spoil)(TUsbTestbed& bus, TEmulatedUsbDevice& device);
    const char* hint;
};

void PrintTo(const THintCase& test, std::ostream* out) {
    *out << test.title;
}

class UsbUnopenable : public UsbFixture, public ::testing::WithParamInterface<THintCase> {};

TEST_P(UsbUnopenable, IsInaccessibleWithAHint) {
    GetParam().spoil(bus, device);
    ::testing::internal::CaptureStderr();
    lcd.SetActive(true);
    const std::string hint = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(lcd.Active());
    EXPECT_EQ(lcd.Handle(), NoDevice);
    EXPECT_EQ(notices, std::vector<QString>{"Device inaccessible"});
    EXPECT_THAT(hint, HasSubstr(GetParam().hint));
    EXPECT_THAT(hint, HasSubstr("install the udev rule from packaging/udev"));
    EXPECT_TRUE(device.chip().bulkOutTransfers().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Chips, UsbUnopenable,
    ::testing::Values(THintCase{"ClaimRefused",
                                [](TUsbTestbed&, TEmulatedUsbDevice& device) {
                                    device.setFault(TUsbFault::ClaimRefused);
                                },
                                "could not be opened (unable to claim usb device"},
                      // As without permission: libusb cannot open the node to read the strings.
                      THintCase{"NodeUnopenable",
                                [](TUsbTestbed& bus, TEmulatedUsbDevice& device) {
                                    bus.makeUnopenable(device);
                                },
                                "could not be read (access to the USB device was refused)"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
