// An emulated USB bus with the display's FT232R plugged in, and the display component set up
// as the window sets it, reaching the chip through the libftdi1 backend.
#pragma once

#include "device/libftdi_backend.h"
#include "display/FtBbLcd.h"
#include "support/ft_failure_print.h"
#include "support/installed_backend.h"
#include "usb_testbed.h"

#include <gtest/gtest.h>
#include <QString>
#include <vector>

class UsbFixture : public ::testing::Test {
  protected:
    static constexpr char Description[] = "usb_lcd_driver";
    static constexpr int LineLength = 8;

    explicit UsbFixture(int clockFactor = TFt232Port::DefaultClockFactor)
        : device(bus.plugIn({}, clockFactor)) {
        lcd.SetDeviceDescription(Description);
        lcd.SetLineLength(LineLength);
        lcd.SetDoubleLine(true);
        QObject::connect(&lcd, &TFtLcd::DeviceInaccessible,
                         [this](const TFtFailure& failure) { notices.push_back(failure); });
        QObject::connect(&lcd, &TFtLcd::WriteFailed,
                         [this](const TFtFailure& failure) { writeFailures.push_back(failure); });
    }
    ~UsbFixture() override { lcd.SetActive(false); }

    void SetUp() override {
        ASSERT_TRUE(TUsbTestbed::Reachable())
            << "run under umockdev's preload (tests/usb/with_umockdev), or libusb sees the "
               "real system";
    }

    TUsbTestbed bus;
    TEmulatedUsbDevice& device;
    TLibFtdiBackend real;
    const TInstalledBackend installed{real};
    TFtLcd lcd{nullptr};
    std::vector<TFtFailure> notices;        // why "Device inaccessible"
    std::vector<TFtFailure> writeFailures;  // why writes failed
};
