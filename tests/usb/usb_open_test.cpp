// Finding and opening the chip through libftdi1 and libusb: by description, by serial
// number, among several devices, and when the device is absent or cannot be had.
#include "gui/device_message.h"
#include "usb_fixture.h"

#include <gmock/gmock.h>
#include <QApplication>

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

// A chip that is absent or cannot be had: the component says why, the window's box shows
// that reason under "Device inaccessible", and nothing is printed behind the user's back.
struct TInaccessibleCase {
    const char* title;
    void (*spoil)(TUsbTestbed& bus, TEmulatedUsbDevice& device);
    const char* reason;  // the part of it that names the fault and the mend
};

void PrintTo(const TInaccessibleCase& test, std::ostream* out) {
    *out << test.title;
}

class UsbInaccessible : public UsbFixture,
                        public ::testing::WithParamInterface<TInaccessibleCase> {};

TEST_P(UsbInaccessible, SaysWhyInTheWindowsBox) {
    GetParam().spoil(bus, device);
    ::testing::internal::CaptureStderr();
    lcd.SetActive(true);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(lcd.Active());
    EXPECT_EQ(lcd.Handle(), NoDevice);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0].toStdString(), HasSubstr(GetParam().reason));
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(device.chip().bulkOutTransfers().empty());

    // The window's own box, as the user reads it (offscreen: no display server needed).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "usb_tests";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const auto box = MakeDeviceMessageBox(notices[0]);
    EXPECT_EQ(box->text(), "Device inaccessible");
    EXPECT_EQ(box->informativeText(), notices[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, UsbInaccessible,
    ::testing::Values(
        TInaccessibleCase{"Absent",
                          [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.unplug(device); },
                          "device not found (no FT232 with the description \"usb_lcd_driver\")"},
        TInaccessibleCase{"ClaimRefused",
                          [](TUsbTestbed&, TEmulatedUsbDevice& device) {
                              device.setFault(TUsbFault::ClaimRefused);
                          },
                          "unable to claim USB device: is it used by another driver?"},
        // As without permission: libusb cannot open the node to read the strings.
        TInaccessibleCase{
            "NodeUnopenable",
            [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.makeUnopenable(device); },
            "cannot open /dev/bus/usb/001/002"},
        // Opened, but it would drive nothing: the open fails and the device is closed again.
        TInaccessibleCase{"BitModeStalled",
                          [](TUsbTestbed&, TEmulatedUsbDevice& device) {
                              device.setFault(TUsbFault::BitModeStalls);
                          },
                          "the chip refused bit-bang mode"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(UsbDevices, AnUnopenableNodeIsSentToTheHardwareGuide) {
    bus.makeUnopenable(device);
    lcd.SetActive(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0].toStdString(), HasSubstr(": see docs/hardware.md"));
}

}  // namespace
