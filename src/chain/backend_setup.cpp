/*
 * Chooses the real or simulated chip, wraps it in a recorder if a capture path is given, and
 * installs the result as the last step, so a failure installs nothing.
 */
#include "chain/backend_setup.h"

// Uninstalls first; the backends are destroyed after this body.
TBackendSetup::~TBackendSetup() {
    FtSetBackend(nullptr);
}

bool TBackendSetup::install(const std::optional<TSimulation>& simulation,
                            const QString& capturePath, QString& error) {
    if (simulation) {
        FModule = TLcdModule::create(simulation->moduleName, simulation->clockFactor,
                                     CaptureClockNs(), error);
        if (!FModule) return false;
        FSimulated = std::make_unique<TSimulatedBackend>(*FModule);
    }
    TFtBackend& chip = FSimulated ? *FSimulated : FtBackend();
    if (capturePath.isEmpty()) {
        FtSetBackend(&chip);
        return true;
    }
    FCapture = TCaptureBackend::create(capturePath, chip, error);
    if (!FCapture) return false;
    FtSetBackend(FCapture.get());
    return true;
}
