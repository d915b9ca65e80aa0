// A character LCD module on an FT232 in bit-bang mode: the chip's port (ft232_port.h), the
// HD44780 controller (hd44780_controller.h) and the glass of a given size, on a cable's wiring
// (device/cable_wiring.h): the tool's own unless another is given; the controller's DB3..DB0
// are not connected and read 0. An unswitched backlight is lit while the port is driven.
//
// Use:
//   QString error;
//   auto module = TLcdModule::create("16x2", TFt232Port::DefaultClockFactor, powerOnNs, error);
//   if (!module) ... error names the unknown module and lists the known ones
//   module->setBaudRate(62500, tNs);                             // chip calls, each with the
//   module->setBitMode(TFt232Port::AsyncBitBangMode, 0xFF, tNs); // host time (ns, any one
//   long long doneNs = module->write(bytes, count, tNs);         // clock) it arrives at
//   TModuleView v = module->view();   // what the glass shows now (module_view.h)
//   TModuleFaults f = module->faults();         // lost strobes, short E pulses, stray bytes
// write() returns when the chip would let the host's write return (all but the last 128
// bytes clocked out): a live caller waits until then, a replay just goes on with its own
// recorded times. Times must not go backwards. The whole module is powered at powerOnNs and
// stays powered while the object lives; there is no open or close at this level.
#pragma once

#include "device/cable_wiring.h"
#include "module/module_geometry.h"
#include "sim/fault_record.h"
#include "sim/ft232_port.h"
#include "sim/hd44780_controller.h"
#include "sim/module_view.h"

#include <QString>
#include <array>
#include <memory>

struct TModuleFaults {
    TFaultRecord lostStrobes;          // strobes while the controller was busy
    TFaultRecord shortEnablePulses;    // E high for less than the datasheet minimum
    TFaultRecord bytesOutsideBitBang;  // written while the chip was not in bit-bang mode

    bool any() const {
        return lostStrobes.count() + shortEnablePulses.count() + bytesOutsideBitBang.count() > 0;
    }
};

class TLcdModule {
  public:
    // nullptr with error set when name is not a known module.
    static std::unique_ptr<TLcdModule> create(const QString& name, int clockFactor,
                                              long long powerOnNs, QString& error,
                                              const TCableWiring& wiring = DefaultCableWiring());
    TLcdModule(const TModuleGeometry& geometry, int clockFactor, long long powerOnNs,
               const TCableWiring& wiring = DefaultCableWiring());
    TLcdModule(const TLcdModule&) = delete;
    TLcdModule& operator=(const TLcdModule&) = delete;

    void setBaudRate(std::uint32_t baud, long long hostNs) { FPort.setBaudRate(baud, hostNs); }
    void setBitMode(std::uint8_t mode, std::uint8_t mask, long long hostNs) {
        FPort.setBitMode(mode, mask, hostNs);
    }
    // Returns the host time at which the chip lets the write return.
    long long write(const std::uint8_t* bytes, std::size_t count, long long hostNs) {
        return FPort.write(bytes, count, hostNs, [this](const TLineSample& s) { lines(s); });
    }

    // The module's character ROM, A00 unless set; the controller stores codes alike with
    // either, so only the view's picture of them changes.
    void setCharacterRom(TCharacterRom rom) { FRom = rom; }
    // The cable the port's lines reach the module by, from the next byte on: a replay's
    // capture may name another for each open.
    void setWiring(const TCableWiring& wiring);
    const TCableWiring& wiring() const { return FWiring; }

    TModuleView view() const;
    TModuleFaults faults() const;
    bool backlightOn() const;
    // Shown code of a visible cell (row by row); a space where the line is not driven.
    std::uint8_t shownCode(int cell) const;

    const TModuleGeometry& geometry() const { return FGeometry; }
    const TFt232Port& port() const { return FPort; }
    const THd44780Controller& controller() const { return FController; }
    long long powerOnNs() const { return FPowerOnNs; }

  private:
    // Every port byte comes here: inline, so the replay's loop runs without a call per byte.
    void lines(const TLineSample& sample) {
        const THd44780Pins pins{(sample.lines & FWiring.registerSelectLine()) != 0,
                                (sample.lines & FWiring.enableLine()) != 0,
                                FDataPins[sample.lines]};
        FController.drive(pins, sample.timeNs, sample.byteIndex);
    }

    const TModuleGeometry& FGeometry;
    long long FPowerOnNs;
    THd44780Controller FController;
    TFt232Port FPort;
    TCharacterRom FRom = TCharacterRom::A00;
    TCableWiring FWiring;
    // DB7..DB0 for each port byte, made once a wiring: DB3..DB0 are not wired and read 0.
    std::array<std::uint8_t, 256> FDataPins{};
};
