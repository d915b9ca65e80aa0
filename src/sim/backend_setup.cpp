/*
 * Chooses the chip backend, wraps it in a recorder when a capture path is given, and installs the
 * result.
 */
#include "backend_setup.h"

// Runs before the members are destroyed, so the installed pointer is replaced while its backend
// still exists.
TBackendSetup::~TBackendSetup() { FtSetBackend(nullptr); }

bool TBackendSetup::install(bool simulate, const QString& capturePath, QString& error)
{
    if (simulate) FSimulated = std::make_unique<TSimulatedBackend>();
    TFtBackend& chip = simulate ? *FSimulated : FtBackend();
    if (capturePath.isEmpty()) {
        FtSetBackend(&chip);
        return true;
    }
    FCapture = TCaptureBackend::create(capturePath, chip, error);
    if (!FCapture) return false;
    FtSetBackend(FCapture.get());
    return true;
}
