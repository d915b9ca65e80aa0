// The emulated module behind the USB path shows, step by step, what the simulated device's
// module shows for the same display operations, at either bit-bang clock factor.
#include "device/host_clock.h"
#include "display/glyph_table.h"
#include "sim/simulated_backend.h"
#include "support/same_view.h"
#include "usb_fixture.h"

#include <functional>

namespace {

constexpr char Text[] = "NAPIS TESTOWY";
// The eight custom glyphs, then text.
const QByteArray GlyphCodes = QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8) + "ZAZOLC";

// The parameter is the bit-bang clock factor, given to the emulated chip and the simulated module
// alike.
class UsbModule : public UsbFixture, public ::testing::WithParamInterface<int> {
  protected:
    // GetParam() is static, so it can be used before the base classes are built. The second
    // display gets the same settings as the fixture's, or the views could differ for that reason
    // alone.
    UsbModule() : UsbFixture(GetParam()) {
        simLcd.SetDeviceDescription(Description);
        simLcd.SetLineLength(LineLength);
        simLcd.SetDoubleLine(true);
    }
    // simLcd has to close through the backend it was opened on. The real one is put back because
    // the base destructor then closes lcd through it.
    ~UsbModule() override {
        FtSetBackend(&simulated);
        simLcd.SetActive(false);
        FtSetBackend(&real);
    }

    // The step on the USB path's component, then on the simulated device's.
    void onBoth(const std::function<void(TFtLcd&)>& step) {
        // The backend is one global setting, so it is switched around the simulated step and is
        // the real one again on return.
        step(lcd);
        FtSetBackend(&simulated);
        step(simLcd);
        FtSetBackend(&real);
    }

    void expectSameView(const char* step) const {
        // Names the step in each failure message, since the same checks run after every step.
        SCOPED_TRACE(step);
        ExpectSameView(device.chip().view(), simModule->view());
        // From power-on both lose the same strobe (the one after the first, 8-bit, one).
        const TModuleFaults usbFaults = device.chip().faults();
        const TModuleFaults simFaults = simModule->faults();
        EXPECT_EQ(usbFaults.lostStrobes.count(), simFaults.lostStrobes.count());
        EXPECT_EQ(usbFaults.shortEnablePulses.count(), simFaults.shortEnablePulses.count());
        EXPECT_EQ(usbFaults.bytesOutsideBitBang.count(), simFaults.bytesOutsideBitBang.count());
    }

    static QByteArray shownText(const TModuleView& view) {
        return QByteArray(reinterpret_cast<const char*>(view.cells.data()),
                          static_cast<qsizetype>(view.cells.size()));
    }

    // Declared in order of need: create() writes to error, the backend takes the module, and
    // simLcd is closed before either goes.
    QString error;
    std::unique_ptr<TLcdModule> simModule =
        TLcdModule::create(DefaultModuleName, GetParam(), HostClockNs(), error);
    TSimulatedBackend simulated{*simModule};
    TFtLcd simLcd{nullptr};
};

// The steps build on one another: each starts from what the last one left on both modules.
TEST_P(UsbModule, ShowsWhatTheSimulatedDeviceShows) {
    onBoth([](TFtLcd& lcd) { lcd.SetActive(true); });
    ASSERT_TRUE(lcd.Active());
    expectSameView("welcome text");
    EXPECT_EQ(shownText(device.chip().view()), TFtLcd::WelcomeText);
    EXPECT_TRUE(device.chip().view().displayOn);

    onBoth([](TFtLcd& lcd) { lcd.SetText(Text); });
    expectSameView("text");
    // The 13 characters are padded with 3 spaces to the 16 cells.
    EXPECT_EQ(shownText(device.chip().view()), QByteArray(Text).leftJustified(16, ' '));

    onBoth([](TFtLcd& lcd) {
        lcd.WriteCGRam(GlyphTable());
        lcd.SetText(GlyphCodes);
    });
    expectSameView("glyphs");
    // A copy, because view() returns a temporary and data() has to stay valid in the next line.
    const std::array<std::uint8_t, 64> cgram = device.chip().view().cgram;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(cgram.data()), 64), GlyphTable());
    // Codes 0 to 7 and the 6 letters make 14 cells, so 2 spaces follow.
    EXPECT_EQ(shownText(device.chip().view()), GlyphCodes.leftJustified(16, ' '));

    onBoth([](TFtLcd& lcd) { lcd.SetBacklight(true); });
    expectSameView("backlight on");
    EXPECT_TRUE(device.chip().view().backlightOn);
    onBoth([](TFtLcd& lcd) { lcd.SetBacklight(false); });
    expectSameView("backlight off");
    EXPECT_FALSE(device.chip().view().backlightOn);

    // Only lcd's failures are collected here, so this speaks for the USB path alone.
    EXPECT_TRUE(writeFailures.empty());
}

INSTANTIATE_TEST_SUITE_P(ClockFactors, UsbModule,
                         ::testing::Values(TFt232Port::DefaultClockFactor,
                                           TFt232Port::AppNoteClockFactor));

}  // namespace
