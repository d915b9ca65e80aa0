// ftlcd --watch, and --acknowledge and --reset that reach it, in a shared module of its own: the
// mail layer, Qt Network and Qt D-Bus load only for these runs. A Qt Core program: no window and
// no display server.
#pragma once

#include "app/main_options.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>

inline constexpr char WatchModuleSymbol[] = "FtlcdWatchModule";

// Exit statuses of the watch's run, ftlcd's own with --watch.
enum TWatchExit {
    // Ended by SIGTERM, SIGINT or SIGHUP.
    WatchEnded = 0,
    WatchCannotStart = 1,
    // Usage, unusable settings, or a capture file that cannot be written.
    WatchUnusable = UsageErrorStatus,
};

// Exit statuses of --acknowledge and --reset.
enum TWatchCallExit { WatchCallDone = 0, WatchCallFailed = 1 };

// Builds the backend chain and runs the watch until a signal ends it: the chip and the module
// the options name, else those of settings; the mail settings of the settings file. key names
// the run's lock (app/instance_lock.h), the watch's name on the session bus is made of it.
using TRunWatch = int(int& argc, char** argv, const TAppOptions& options,
                      const TDisplaySetup& settings, const QByteArray& key);
// Calls the running watch of key on the session bus, as options.run asks: a TWatchCallExit.
using TCallWatch = int(int& argc, char** argv, const TAppOptions& options, const QByteArray& key);

// The module's entry (program_module.h).
struct TWatchModule {
    std::uint32_t version;
    TRunWatch* run;
    TCallWatch* call;
};
extern "C" Q_DECL_EXPORT const TWatchModule FtlcdWatchModule;
