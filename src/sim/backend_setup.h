// Picks the backend the chip API talks to for this run: the real chip or the simulated one,
// optionally wrapped in a capture recorder. Installed while the object lives.
#pragma once

#include "capture_backend.h"
#include "simulated_backend.h"

#include <QString>
#include <memory>

class TBackendSetup {
public:
    TBackendSetup() = default;
    TBackendSetup(const TBackendSetup&) = delete;
    TBackendSetup& operator=(const TBackendSetup&) = delete;
    ~TBackendSetup();

    // Returns false with error set when the capture file cannot be written.
    bool install(bool simulate, const QString& capturePath, QString& error);

    // The simulated chip, or nullptr when the real one is used.
    TSimulatedBackend* simulated() const { return FSimulated.get(); }

private:
    std::unique_ptr<TSimulatedBackend> FSimulated;
    std::unique_ptr<TCaptureBackend> FCapture;
};
