// Finding and opening the chip through libftdi1 and libusb: by description, by serial
// number, among several devices, and when the device is absent or cannot be had.
#include "file_permissions.h"
#include "gui/device_message.h"
#include "usb_fixture.h"

#include <gmock/gmock.h>
#include <QApplication>

namespace {

using UsbDevices = UsbFixture;

using ::testing::HasSubstr;

struct TOpenCase {
    const char* title;
    TDeviceOpenBy by;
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
    TFtFailure failure;
    const bool opened = test.by == OpenByDescription
                            ? FtOpenByDescription(test.name, handle, failure)
                            : FtOpenBySerialNumber(test.name, handle, failure);
    EXPECT_EQ(opened, test.opens);
    EXPECT_EQ(handle != NoDevice, test.opens);
    FtClose(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UsbOpen,
    ::testing::Values(TOpenCase{"Description", OpenByDescription, "usb_lcd_driver", true},
                      TOpenCase{"SerialNumber", OpenBySerialNumber, "FTLCD001", true},
                      TOpenCase{"UnknownDescription", OpenByDescription, "usb_lcd", false},
                      TOpenCase{"SerialGivenAsDescription", OpenByDescription, "FTLCD001", false},
                      TOpenCase{"DescriptionGivenAsSerial", OpenBySerialNumber, "usb_lcd_driver",
                                false},
                      TOpenCase{"Empty", OpenByDescription, "", false}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(UsbDevices, OfTwoDevicesTheNamedOneIsOpened) {
    TEmulatedUsbDevice& other = bus.plugIn({"FTDI", "other_device", "FTOTHER1"});
    for (TEmulatedUsbDevice* wanted : {&device, &other}) {
        TFtHandle handle = NoDevice;
        TFtFailure failure;
        ASSERT_TRUE(
            FtOpenByDescription(wanted->chip().identity().description.c_str(), handle, failure));
        const std::uint8_t marker = 0x5A;
        bool failed = true;
        FtWrite(handle, &marker, 1, failed, failure);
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
    TFtError error;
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
    EXPECT_EQ(notices[0].error, GetParam().error);
    EXPECT_THAT(notices[0].text.toStdString(), HasSubstr(GetParam().reason));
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
    EXPECT_EQ(box->informativeText(), notices[0].text);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, UsbInaccessible,
    ::testing::Values(
        TInaccessibleCase{
            "Absent", [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.unplug(device); },
            TFtError::DeviceNotFound, "device not found (no FTDI device is attached)"},
        TInaccessibleCase{"ClaimRefused",
                          [](TUsbTestbed&, TEmulatedUsbDevice& device) {
                              device.setFault(TUsbFault::ClaimRefused);
                          },
                          TFtError::DeviceBusy,
                          "unable to claim USB device: is it used by another driver?"},
        // libftdi's "inappropriate permissions on device!": the node opens, but the kernel
        // may not let go of the chip; the mend is the one for a node that cannot be opened.
        TInaccessibleCase{
            "DetachForbidden",
            [](TUsbTestbed&, TEmulatedUsbDevice& device) {
                device.setFault(TUsbFault::DetachForbidden);
            },
            TFtError::PermissionDenied,
            "/dev/bus/usb/001/002: permission denied: needs the udev "
            "rule " FTLCD_INSTALLED_UDEV_RULE
            " and the chip plugged in after it is installed; see " FTLCD_INSTALLED_HARDWARE_GUIDE},
        // As without permission: libusb cannot open the node to read the strings.
        TInaccessibleCase{
            "NodeUnopenable",
            [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.makeUnopenable(device); },
            TFtError::DeviceNotFound, "attached: /dev/bus/usb/001/002: cannot be opened"},
        // Opened, but it would drive nothing: the open fails and the device is closed again.
        TInaccessibleCase{"BitModeStalled",
                          [](TUsbTestbed&, TEmulatedUsbDevice& device) {
                              device.setFault(TUsbFault::BitModeStalls);
                          },
                          TFtError::ModeRefused, "the chip refused bit-bang mode"}),
    [](const auto& info) { return std::string(info.param.title); });

// No chip has the name asked for: the failure lists every chip attached instead, as the user
// would name it to --description or --serial, and how to open it; one that cannot be read is
// listed by its node and the cause, with that mend instead, as it may be the chip asked for. The
// display's own chip, when listed, is the last one plugged in.
const ft232r::TIdentity FactoryChip{"FTDI", "FT232R USB UART", "A50285BI"};
const ft232r::TIdentity OtherChip{"FTDI", "other_device", "FTOTHER1"};
const ft232r::TIdentity DisplayChip{};

struct TAttachedCase {
    const char* title;
    std::vector<ft232r::TIdentity> chips;
    void (*spoilLast)(TUsbTestbed& bus, TEmulatedUsbDevice& device);  // or nullptr
    TDeviceOpenBy by;
    const char* name;
    TFtError error;
    const char* text;
};

void PrintTo(const TAttachedCase& test, std::ostream* out) {
    *out << test.title;
}

class UsbAttached : public ::testing::TestWithParam<TAttachedCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(TUsbTestbed::Reachable()); }

    TUsbTestbed bus;
    const TFilePermissionsHold permissions;  // a node of mode 0 is unopenable even for root
    TLibFtdiBackend real;
    const TInstalledBackend installed{real};
};

TEST_P(UsbAttached, TheFailureNamesWhatIsAttachedInstead) {
    const TAttachedCase& test = GetParam();
    for (const ft232r::TIdentity& chip : test.chips) {
        TEmulatedUsbDevice& plugged = bus.plugIn(chip);
        if (&chip == &test.chips.back() && test.spoilLast != nullptr) test.spoilLast(bus, plugged);
    }
    TFtHandle handle = NoDevice;
    TFtFailure failure;
    EXPECT_FALSE(test.by == OpenByDescription ? FtOpenByDescription(test.name, handle, failure)
                                              : FtOpenBySerialNumber(test.name, handle, failure));
    EXPECT_EQ(failure, (TFtFailure{test.error, test.text}));
}

INSTANTIATE_TEST_SUITE_P(
    Buses, UsbAttached,
    ::testing::Values(
        TAttachedCase{"None",
                      {},
                      nullptr,
                      OpenByDescription,
                      "usb_lcd_driver",
                      TFtError::DeviceNotFound,
                      "device not found (no FTDI device is attached)"},
        TAttachedCase{"FactoryFreshChip",
                      {FactoryChip},
                      nullptr,
                      OpenByDescription,
                      "usb_lcd_driver",
                      TFtError::DeviceNotFound,
                      "device not found (no FT232 with the description \"usb_lcd_driver\"; "
                      "attached: \"FT232R USB UART\", serial A50285BI): start with "
                      "--description \"FT232R USB UART\" or set [device] description"},
        TAttachedCase{"RenamedChip",
                      {OtherChip},
                      nullptr,
                      OpenByDescription,
                      "usb_lcd_driver",
                      TFtError::DeviceNotFound,
                      "device not found (no FT232 with the description \"usb_lcd_driver\"; "
                      "attached: \"other_device\", serial FTOTHER1): start with "
                      "--description \"other_device\" or set [device] description"},
        TAttachedCase{"TwoOtherChips",
                      {FactoryChip, OtherChip},
                      nullptr,
                      OpenByDescription,
                      "usb_lcd_driver",
                      TFtError::DeviceNotFound,
                      "device not found (no FT232 with the description \"usb_lcd_driver\"; "
                      "attached: \"FT232R USB UART\", serial A50285BI; \"other_device\", "
                      "serial FTOTHER1): start with --description and one of the descriptions "
                      "attached, or set [device] description"},
        TAttachedCase{"BySerialNumber",
                      {FactoryChip},
                      nullptr,
                      OpenBySerialNumber,
                      "FTLCD001",
                      TFtError::DeviceNotFound,
                      "device not found (no FT232 with the serial number \"FTLCD001\"; "
                      "attached: \"FT232R USB UART\", serial A50285BI): start with --serial "
                      "A50285BI or set [device] serial"},
        TAttachedCase{"TwoBySerialNumber",
                      {FactoryChip, OtherChip},
                      nullptr,
                      OpenBySerialNumber,
                      "FTLCD001",
                      TFtError::DeviceNotFound,
                      "device not found (no FT232 with the serial number \"FTLCD001\"; "
                      "attached: \"FT232R USB UART\", serial A50285BI; \"other_device\", "
                      "serial FTOTHER1): start with --serial and one of the serial numbers "
                      "attached, or set [device] serial"},
        TAttachedCase{
            "OneChipUnopenable",
            {FactoryChip, DisplayChip},
            [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.makeUnopenable(device); },
            OpenByDescription,
            "usb_lcd_driver",
            TFtError::DeviceNotFound,
            "device not found (no FT232 with the description \"usb_lcd_driver\"; "
            "attached: \"FT232R USB UART\", serial A50285BI; /dev/bus/usb/001/003: "
            "cannot be opened, No such device (it may have been disconnected)): "
            "see " FTLCD_INSTALLED_HARDWARE_GUIDE},
        // Without the udev rule the display's chip cannot even say what it is.
        TAttachedCase{
            "OneChipWithoutPermission",
            {FactoryChip, DisplayChip},
            [](TUsbTestbed& bus, TEmulatedUsbDevice& device) { bus.denyAccess(device); },
            OpenByDescription,
            "usb_lcd_driver",
            TFtError::PermissionDenied,
            "device not found (no FT232 with the description \"usb_lcd_driver\"; "
            "attached: \"FT232R USB UART\", serial A50285BI; /dev/bus/usb/001/003: "
            "permission denied): needs the udev rule " FTLCD_INSTALLED_UDEV_RULE
            " and the chip plugged in after it is installed; see " FTLCD_INSTALLED_HARDWARE_GUIDE}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(UsbDevices, AnUnopenableNodeIsSentToTheHardwareGuide) {
    bus.makeUnopenable(device);
    lcd.SetActive(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0].text.toStdString(), HasSubstr(": see " FTLCD_INSTALLED_HARDWARE_GUIDE));
}

}  // namespace
