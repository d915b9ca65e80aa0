// The backend chain a run of the window or the watch drives: with --simulate, the simulated chip
// with the module the run lays its texts out for, standing in for the chip the settings name
// (display_settings.h); else the chip over USB; with --capture, recorded. Either way on the
// settings' cable.
#pragma once

#include "app/main_options.h"
#include "chain/backend_chain.h"
#include "command_line/command_line.h"
#include "display_settings_keys/display_settings_read.h"

#include <cstdio>
#include <optional>

// False, with the reason on standard error, when the chain cannot be built.
inline bool BuildRunChain(TBackendChain& chain, const TAppOptions& options,
                          const TDisplaySetup& settings) {
    std::optional<TSimulation> simulation;
    const TDisplaySetup setup = ChosenSetup(options, settings);
    if (options.simulate) {
        simulation = TSimulation{setup.moduleName, TFt232Port::DefaultClockFactor,
                                 SimulatedStandIn(settings), setup.rom};
    }
    QString error;
    if (chain.build(simulation, options.capturePath, setup.wiring, setup.moduleName, error))
        return true;
    PrintText(stderr, "ftlcd: " + error + "\n");
    return false;
}
