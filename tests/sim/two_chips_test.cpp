// Two simulated chips in one process: each call's failure is the failure of the chip it went
// to, whatever the other chip did in between.
#include "device/host_clock.h"
#include "device/observed_backend.h"
#include "display/FtBbLcd.h"
#include "sim/lcd_module.h"
#include "sim/simulated_backend.h"
#include "support/ft_failure_print.h"
#include "support/installed_backend.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A simulated chip listed by description, with its module.
struct TEmulatedChip {
    explicit TEmulatedChip(const QByteArray& description) {
        QString error;
        module = TLcdModule::create(DefaultModuleName, TFt232Port::DefaultClockFactor,
                                    HostClockNs(), error);
        chip = std::make_unique<TSimulatedBackend>(
            *module, TSimulatedIdentity{description, description + "-SERIAL"});
    }

    std::unique_ptr<TLcdModule> module;
    std::unique_ptr<TSimulatedBackend> chip;
};

// The first chip drives the display; the second one is open already, and after each call of
// the first, its after-call hook asks to open the second one again, as a second display
// mirrored from the first one's hook might: each time the second chip fails as already open.
TEST(TwoChips, TheDisplayIsToldItsOwnChipsFailure) {
    TEmulatedChip first("first_display");
    TEmulatedChip second("second_display");
    TFtHandle secondHandle = NoDevice;
    second.chip->open(OpenByDescription, "second_display", secondHandle);
    ASSERT_TRUE(second.chip->isOpen());
    TObservedBackend afterCall(*first.chip);
    int secondRefusals = 0;
    afterCall.setCallback([&] {
        TFtHandle handle = NoDevice;
        second.chip->open(OpenByDescription, "second_display", handle);
        if (handle == NoDevice) ++secondRefusals;
    });
    const TInstalledBackend installed(afterCall);

    TFtLcd lcd(nullptr);
    std::vector<TFtFailure> notices;
    QObject::connect(&lcd, &TFtLcd::DeviceInaccessible,
                     [&](const TFtFailure& failure) { notices.push_back(failure); });

    lcd.SetDeviceDescription("no_such_display");
    lcd.SetActive(true);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (TFtFailure{TFtError::DeviceNotFound,
                                      "device not found (no simulated chip with the "
                                      "description \"no_such_display\"; the simulated chip is "
                                      "\"first_display\", serial number "
                                      "\"first_display-SERIAL\")"}));

    lcd.SetDeviceDescription("first_display");
    lcd.SetActive(true);
    EXPECT_TRUE(lcd.Active());
    EXPECT_TRUE(first.chip->isOpen());
    EXPECT_TRUE(second.chip->isOpen());
    EXPECT_GT(secondRefusals, 4);  // the open, rate, mode and three writes
    EXPECT_EQ(notices.size(), 1u);
    lcd.SetActive(false);
}

}  // namespace
