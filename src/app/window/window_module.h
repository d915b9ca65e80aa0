// ftlcd's window in a shared module of its own: Qt Widgets, Qt Gui and the libraries below
// them load only for the window, so ftlcd --check-mail starts as a Qt Core program.
#pragma once

#include "app/main_options.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>

inline constexpr char WindowModuleSymbol[] = "FtlcdWindowModule";

// Exit statuses of the window's run, ftlcd's own when it shows the window.
enum TWindowExit {
    Closed = 0,
    NoDisplayServer = 1,
    UsageError = UsageErrorStatus,
    UnusableSettings = UsageErrorStatus,
    CaptureFailed = UsageErrorStatus,
    // Another window has the chip and the settings file, or their lock cannot be had.
    AlreadyRunning = 3
};

// Builds the backend chain, shows the window (and the simulated module's beside it) and runs
// the event loop until the window is closed; returns a TWindowExit. The window opens the chip
// and lays out the module the options name, else those of settings (the settings file's). The
// chain lives in the module, beside the display component that uses it.
using TRunWindow = int(int& argc, char** argv, const TAppOptions& options,
                       const TDisplaySetup& settings);

// Says why the window does not open (another window or the watch has the chip) in a message
// box, where a display server answers: started from a desktop's menu, the user sees no
// standard error. Returns once the box is closed; at once where no display server answers. why
// words the reason once the window's language is installed.
using TRefuseWindow = void(int& argc, char** argv, const std::function<QString()>& why);

// The module's entry (program_module.h).
struct TWindowModule {
    std::uint32_t version;
    TRunWindow* run;
    TRefuseWindow* refuse;
};
extern "C" Q_DECL_EXPORT const TWindowModule FtlcdWindowModule;
