// Picks the backend the chip API talks to for this run: the real chip or the simulated one
// with its emulated module, optionally wrapped in a capture recorder. Installed while the
// object lives.
#pragma once

#include "device/capture_backend.h"
#include "sim/lcd_module.h"
#include "sim/simulated_backend.h"

#include <QString>
#include <memory>
#include <optional>

struct TSimulation {
    QString moduleName = DefaultModuleName;
    int clockFactor = TFt232Port::DefaultClockFactor;
};

class TBackendSetup {
  public:
    TBackendSetup() = default;
    TBackendSetup(const TBackendSetup&) = delete;
    TBackendSetup& operator=(const TBackendSetup&) = delete;
    ~TBackendSetup();

    // The real chip, or with a simulation the simulated one, its module powered from now on.
    // Returns false with error set when the module is unknown or the capture file cannot be
    // written.
    bool install(const std::optional<TSimulation>& simulation, const QString& capturePath,
                 QString& error);

    // The simulated chip and its module, or nullptr when the real one is used.
    TSimulatedBackend* simulated() const { return FSimulated.get(); }
    const TLcdModule* module() const { return FModule.get(); }

  private:
    std::unique_ptr<TLcdModule> FModule;
    std::unique_ptr<TSimulatedBackend> FSimulated;
    std::unique_ptr<TCaptureBackend> FCapture;
};
