// The display's part of the settings file, for both programs: the chip in [device] (description
// or serial), the module in [display] (module, rom, mail_details) and the cable in [wiring], read
// by the file's one reader (settings_file/settings_reader.h) with this part's table of keys. The
// file's other groups belong to the mail watch (mail/mail_settings.h), which leaves these alone.
#pragma once

#include "display/display_setup.h"
#include "sim/simulated_backend.h"

#include <QString>
#include <optional>

struct TDisplaySettingsRead {
    std::optional<TDisplaySetup> setup;
    // Without a setup: what is wrong, naming the file and the key.
    QString error;
};

// A missing file, group or key, or an empty value, leaves TDisplaySetup's default. An unknown
// key in the groups, a module the emulator does not know, or both a description and a serial
// number make the file unusable.
TDisplaySettingsRead ReadDisplaySettings(const QString& path);

// With --simulate, the simulated chip stands in for the chip the settings name, so that the
// run finds it as a run on that chip would; a chip an option names is looked for as named, and
// found only if it is that one.
TSimulatedIdentity SimulatedStandIn(const TDisplaySetup& settings);
