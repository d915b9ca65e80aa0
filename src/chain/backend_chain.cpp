#include "chain/backend_chain.h"

#include "device/host_clock.h"
#include "device/libftdi_backend.h"

TBackendChain::~TBackendChain() {
    FtSetBackend(nullptr);
    // From the top down: each link goes before the one it passes calls to.
    FAfterCall.reset();
    FCapture.reset();
    FBase.reset();
    FModule.reset();
}

bool TBackendChain::build(const std::optional<TSimulation>& simulation, const QString& capturePath,
                          QString& error) {
    if (simulation) {
        FModule = TLcdModule::create(simulation->moduleName, simulation->clockFactor, HostClockNs(),
                                     error);
        if (!FModule) return false;
        auto simulated = std::make_unique<TSimulatedBackend>(*FModule);
        FSimulated = simulated.get();
        FBase = std::move(simulated);
    } else {
        FBase = std::make_unique<TLibFtdiBackend>();
    }
    TFtBackend* top = FBase.get();
    if (!capturePath.isEmpty()) {
        FCapture = TCaptureBackend::create(capturePath, *top, error);
        if (!FCapture) return false;
        top = FCapture.get();
    }
    FAfterCall = std::make_unique<TObservedBackend>(*top);
    FtSetBackend(FAfterCall.get());
    return true;
}
