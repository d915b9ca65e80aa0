/*
 * Joins the port, the cable wiring and the controller into one module and reads back what its
 * glass shows. setWiring works out the controller's data pins for every port byte beforehand, so
 * that handling a byte takes only a table lookup. view() gathers the controller, backlight and ROM
 * state into a copy that later writes do not change.
 */
#include "sim/lcd_module.h"

namespace {

// The controller's lines from an address at no display shift.
struct TLinePosition {
    int line;
    int position;
};

TLinePosition linePosition(std::uint8_t address) {
    const int line = address >= THd44780Controller::SecondLineBase ? 1 : 0;
    return {line, address - line * THd44780Controller::SecondLineBase};
}

constexpr std::uint8_t Space = 0x20;

}  // namespace

std::unique_ptr<TLcdModule> TLcdModule::create(const QString& name, int clockFactor,
                                               long long powerOnNs, QString& error,
                                               const TCableWiring& wiring) {
    const TModuleGeometry* geometry = FindModuleGeometry(name);
    if (geometry == nullptr) {
        error = "unknown module \"" + name + "\"; known modules: " + ModuleNames().join(", ");
        return nullptr;
    }
    return std::make_unique<TLcdModule>(*geometry, clockFactor, powerOnNs, wiring);
}

// Only a reference to the geometry is kept, so it must outlive the module.
TLcdModule::TLcdModule(const TModuleGeometry& geometry, int clockFactor, long long powerOnNs,
                       const TCableWiring& wiring)
    : FGeometry(geometry),
      FPowerOnNs(powerOnNs),
      FController(powerOnNs),
      FPort(clockFactor),
      FWiring(wiring) {
    // Needed although FWiring is already set: this fills FDataPins, which would otherwise read 0
    // for every byte.
    setWiring(wiring);
}

void TLcdModule::setWiring(const TCableWiring& wiring) {
    FWiring = wiring;
    for (std::size_t lines = 0; lines < FDataPins.size(); ++lines) {
        std::uint8_t nibble = 0;
        for (int bit = 0; bit < DataLineCount; ++bit) {
            if ((lines & wiring.onDataLines(static_cast<std::uint8_t>(1U << bit))) != 0) {
                nibble |= static_cast<std::uint8_t>(1U << bit);
            }
        }
        FDataPins[lines] = static_cast<std::uint8_t>(nibble << DataLineCount);
    }
}

bool TLcdModule::backlightOn() const {
    const std::uint8_t line = FWiring.backlightLine();
    // Compared with the level that means on, so a line that lights when low works too. If mask and
    // level are both 0, the light is on whenever the port is driven.
    return FPort.driven() && (FPort.lines() & line) == FWiring.backlightLevel(true);
}

std::uint8_t TLcdModule::shownCode(int cell) const {
    const TLinePosition place = linePosition(FGeometry.cellAddress(cell));
    return FController.shownCode(place.line, place.position).value_or(Space);
}

TModuleView TLcdModule::view() const {
    TModuleView view;
    view.columns = FGeometry.columns;
    view.rows = FGeometry.rows;
    view.cells.resize(static_cast<std::size_t>(FGeometry.cellCount()));
    const auto cursor = FController.cursorOn() ? FController.cursorPlace() : std::nullopt;
    for (int cell = 0; cell < FGeometry.cellCount(); ++cell) {
        view.cells[static_cast<std::size_t>(cell)] = shownCode(cell);
        const TLinePosition place = linePosition(FGeometry.cellAddress(cell));
        // Both places are from the left end of the line with the shift applied, so they compare
        // directly. A cursor shifted past the visible columns matches no cell, and cursorCell
        // keeps its -1.
        if (cursor && cursor->line == place.line && cursor->position == place.position) {
            view.cursorCell = cell;
        }
    }
    view.cgram = FController.cgram();
    view.displayOn = FController.displayOn();
    view.backlightOn = backlightOn();
    view.cursorBlinks = FController.blinkOn();
    view.rom = FRom;
    return view;
}

TModuleFaults TLcdModule::faults() const {
    // The order must follow the fields of TModuleFaults, as they are filled by position.
    return {FController.lostStrobes(), FController.shortEnablePulses(),
            FPort.bytesOutsideBitBang()};
}
