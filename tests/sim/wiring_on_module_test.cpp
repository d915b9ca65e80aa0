// The emulated module on other cables: the display component's whole session, driven and read
// through the same wiring, shows what it shows on the tool's own cable, whatever the map.
#include "device/host_clock.h"
#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "display/module_characters.h"
#include "sim/lcd_module.h"
#include "sim/simulated_backend.h"
#include "support/same_view.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>
#include <random>

namespace {

// The welcome text, the Polish glyphs, an announcement with its accented row and the backlight
// on, on a 20x4 module; the view the glass is left with.
TModuleView Session(const TCableWiring& driven, const TCableWiring& read) {
    QString error;
    const auto module =
        TLcdModule::create("20x4", TFt232Port::DefaultClockFactor, HostClockNs(), error, read);
    EXPECT_NE(module, nullptr) << error.toStdString();
    TSimulatedBackend chip(*module);
    FtSetBackend(&chip);
    TFtLcd lcd(nullptr);
    lcd.SetDeviceDescription(DefaultDeviceDescription);
    lcd.SetWiring(driven);
    lcd.SetLineLength(20);
    lcd.SetDoubleLine(true);
    lcd.SetLinesNum(4);
    lcd.SetActive(true);
    lcd.WriteCGRam(GlyphTable());
    lcd.SetBacklight(true);
    lcd.SetText(QByteArray("NOWE MAILE : 3").leftJustified(20, ' ') +
                ToModuleCodes("Zażółć gęślą jaźń"));
    lcd.SetActive(false);
    FtSetBackend(nullptr);
    return module->view();
}

std::string Described(const TCableWiring& wiring) {
    return CableWiringList(wiring).toStdString();
}

// Maps drawn at random from a fixed seed: seven of the eight bits in any order, any polarity.
std::vector<TCableWiring> RandomWirings(int count) {
    std::mt19937 random(20270102);
    std::vector<TCableWiring> wirings;
    for (int n = 0; n < count; ++n) {
        std::array<std::uint8_t, PortBits> bits{};
        std::iota(bits.begin(), bits.end(), std::uint8_t{0});
        std::shuffle(bits.begin(), bits.end(), random);
        TCableWiring::TBits lines{};
        std::copy_n(bits.begin(), lines.size(), lines.begin());
        wirings.emplace_back(lines, static_cast<TBacklightActive>(random() % 3));
    }
    return wirings;
}

TEST(WiringOnModule, EveryMapShowsWhatTheOwnCableShows) {
    const TModuleView own = Session(DefaultCableWiring(), DefaultCableWiring());
    ASSERT_TRUE(own.backlightOn);
    std::vector<TCableWiring> wirings = RandomWirings(12);
    wirings.emplace_back(TCableWiring::TBits{3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High);
    for (const TCableWiring& wiring : wirings) {
        SCOPED_TRACE(Described(wiring));
        ExpectSameView(Session(wiring, wiring), own);
    }
}

// The module reads its lines by its own wiring: a stream for another cable does not show.
TEST(WiringOnModule, AStreamForAnotherCableShowsSomethingElse) {
    const TCableWiring other({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High);
    const TModuleView own = Session(DefaultCableWiring(), DefaultCableWiring());
    EXPECT_NE(Session(other, DefaultCableWiring()).cells, own.cells);
    EXPECT_NE(Session(DefaultCableWiring(), other).cells, own.cells);
}

TEST(WiringOnModule, AnUnswitchedBacklightIsLitWhileThePortIsDriven) {
    const TCableWiring unswitched({0, 1, 0, 4, 5, 6, 7}, TBacklightActive::None);
    TLcdModule module(*FindModuleGeometry("16x1"), TFt232Port::DefaultClockFactor, 0, unswitched);
    EXPECT_FALSE(module.backlightOn());
    module.setBaudRate(62500, 0);
    module.setBitMode(TFt232Port::AsyncBitBangMode, 0xFF, 0);
    const std::uint8_t lines = 0x00;
    module.write(&lines, 1, 0);
    EXPECT_TRUE(module.backlightOn());
}

}  // namespace
