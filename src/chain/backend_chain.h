// The chip API's backend chain for a run of either program, built once at start, in this
// order, and taken down in the reverse one when the object goes:
//   1. the base: the real chip (libftdi1), or the simulated chip with its emulated module,
//      powered from then on;
//   2. the owner link, which takes the chip's lock for each open until its close, so that
//      another program's open waits for it, then fails naming this one;
//   3. the capture recorder, when a capture file is asked for;
//   4. the after-call link, which passes calls on until the simulated module's window (made
//      after the chain) gives it a callback.
// The chain owns every link. The last link is the backend the chip API reaches; this object
// alone installs it, and takes it out again when it goes.
#pragma once

#include "chain/chip_owner_backend.h"
#include "device/capture_backend.h"
#include "device/libftdi_backend.h"
#include "device/observed_backend.h"
#include "module/character_rom.h"
#include "sim/lcd_module.h"
#include "sim/simulated_backend.h"

#include <QString>
#include <memory>
#include <optional>

struct TSimulation {
    QString moduleName = DefaultModuleName;
    int clockFactor = TFt232Port::DefaultClockFactor;
    TSimulatedIdentity identity;
    TCharacterRom rom = TCharacterRom::A00;
};

class TBackendChain {
  public:
    TBackendChain() = default;
    TBackendChain(const TBackendChain&) = delete;
    TBackendChain& operator=(const TBackendChain&) = delete;
    ~TBackendChain();

    // Builds and installs the chain: the real chip, or with a simulation the simulated one.
    // wiring is the cable the display drives: the simulated module reads its lines by it and
    // the capture records it, with moduleName, the module the display is set up for (empty
    // when not known). Returns false with error set, and installs nothing, when the module is
    // unknown or the capture file cannot be opened.
    bool build(const std::optional<TSimulation>& simulation, const QString& capturePath,
               const TCableWiring& wiring, const QString& moduleName, QString& error);

    // The simulated chip and its module, or nullptr when the real one is used.
    TSimulatedBackend* simulated() const { return FSimulated.get(); }
    const TLcdModule* module() const { return FModule.get(); }
    // The after-call link; valid once built.
    TObservedBackend& afterCall() const { return *FAfterCall; }
    // The capture's first write failure, empty without one (or without a capture).
    QString captureError() const { return FCapture ? FCapture->error() : QString(); }

  private:
    // Declared from the bottom of the chain up, so that each link goes before the one it
    // passes calls to.
    std::unique_ptr<TLcdModule> FModule;
    std::unique_ptr<TSimulatedBackend> FSimulated;
    std::unique_ptr<TLibFtdiBackend> FReal;
    std::unique_ptr<TChipOwnerBackend> FOwner;
    std::unique_ptr<TCaptureBackend> FCapture;
    std::unique_ptr<TObservedBackend> FAfterCall;
};
