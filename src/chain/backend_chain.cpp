/*
 * Stacks the chip backends, each link built on the one below it, and hands the topmost to the chip
 * API. A failure returns before that last step, so the API keeps the backend it had. Links already
 * made then stay in the members until the object goes.
 */
#include "chain/backend_chain.h"

#include "chip_lock/lock_folder.h"
#include "device/host_clock.h"

TBackendChain::~TBackendChain() {
    // This body runs before the members are destroyed, so the chip API stops pointing at the chain
    // before its links are freed.
    FtSetBackend(nullptr);
}

bool TBackendChain::build(const std::optional<TSimulation>& simulation, const QString& capturePath,
                          const TCableWiring& wiring, const QString& moduleName, QString& error) {
    if (simulation) {
        FModule = TLcdModule::create(simulation->moduleName, simulation->clockFactor, HostClockNs(),
                                     error, wiring);
        if (!FModule) return false;
        FModule->setCharacterRom(simulation->rom);
        FSimulated = std::make_unique<TSimulatedBackend>(*FModule, simulation->identity);
        FOwner = std::make_unique<TChipOwnerBackend>(*FSimulated, SimulatedChip);
    } else {
        FReal = std::make_unique<TLibFtdiBackend>();
        FOwner = std::make_unique<TChipOwnerBackend>(*FReal, UsbChip);
    }
    TFtBackend* top = FOwner.get();
    if (!capturePath.isEmpty()) {
        FCapture = TCaptureBackend::create(capturePath, *top, error, wiring, moduleName);
        if (!FCapture) return false;
        top = FCapture.get();
    }
    FAfterCall = std::make_unique<TObservedBackend>(*top);
    FtSetBackend(FAfterCall.get());
    return true;
}
