// The simulated chip a run with --simulate drives: the module the run lays its texts out for,
// standing in for the chip the settings name (display_settings.h). Shared by the window's run and
// the watch's.
#pragma once

#include "app/display_settings.h"
#include "app/main_options.h"
#include "chain/backend_chain.h"

#include <optional>

inline std::optional<TSimulation> ChosenSimulation(const TAppOptions& options,
                                                   const TDisplaySetup& settings) {
    if (!options.simulate) return std::nullopt;
    return TSimulation{ChosenSetup(options, settings).moduleName, TFt232Port::DefaultClockFactor,
                       SimulatedStandIn(settings)};
}
