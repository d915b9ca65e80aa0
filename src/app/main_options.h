// Command-line options of ftlcd, parsed and checked before any window or device is touched.
#pragma once

#include "command_line/command_line.h"
#include "command_line/device_option.h"
#include "display/display_setup.h"

#include <QString>
#include <QStringList>
#include <optional>

// What a start of ftlcd runs.
enum class TAppRun {
    Window,
    // One mailbox check with the saved mail settings instead of the window.
    CheckMail,
    // The mail watch without a window, until it is ended.
    Watch,
    // OK and CLR of the running watch.
    Acknowledge,
    Reset,
};

struct TAppOptions {
    TAppRun run = TAppRun::Window;
    bool simulate = false;
    // The chip and the module as --description, --serial and --module name them; what they
    // leave unset, the settings file says.
    std::optional<TDeviceName> device;
    std::optional<QString> moduleName;
    QString capturePath;
    // The window starts hidden in the system tray.
    bool minimized = false;
};

// Fills options from the arguments (without the program name). On Help and Version, message
// is the text to print; on UsageError, it says what is wrong.
TParseOutcome ParseAppOptions(const QStringList& arguments, TAppOptions& options, QString& message);

// The chip and the module the window runs with: the options' where given, else the settings'.
TDisplaySetup ChosenSetup(const TAppOptions& options, const TDisplaySetup& settings);
