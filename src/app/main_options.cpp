/*
 * Turns the command line into a TAppOptions and lays the device and module given there over those
 * of the settings file. ParseAppOptions declares the options, lets the parser deal with whatever
 * ends the run early, then chooses the run, refuses combinations that do not fit it, and reads the
 * options that carry values last. ChosenSetup is called afterwards, once the settings have been
 * read, and its result also decides which instance lock the run asks for.
 */
#include "app/main_options.h"

#include "command_line/module_option.h"

#include <array>
#include <utility>

namespace {

// The options that run something other than the window, by the run they choose.
constexpr std::array<std::pair<const char*, TAppRun>, 4> RunOptions{{
    {"check-mail", TAppRun::CheckMail},
    {"watch", TAppRun::Watch},
    {"acknowledge", TAppRun::Acknowledge},
    {"reset", TAppRun::Reset},
}};

}  // namespace

// Expects options fresh from its defaults, with run at Window. After any outcome but Run the
// options may be half filled and are not to be used.
TParseOutcome ParseAppOptions(const QStringList& arguments, TAppOptions& options,
                              QString& message) {
    TCommandLine line("ftlcd",
                      "Usage: ftlcd [--simulate] [--description TEXT | --serial TEXT] "
                      "[--module SIZE]\n"
                      "             [--capture FILE] [--minimized] [--help] [--version]\n"
                      "       ftlcd --watch [--simulate] [--description TEXT | --serial TEXT] "
                      "[--module SIZE]\n"
                      "             [--capture FILE]\n"
                      "       ftlcd --acknowledge | --reset [--simulate] "
                      "[--description TEXT | --serial TEXT]\n"
                      "       ftlcd --check-mail",
                      "Opens the test window for the USB character display.",
                      "The chip, the module and the cable are otherwise those of the settings "
                      "file's [device],\n[display] and [wiring] (~/.config/ftlcd/ftlcd.conf).\n"
                      "Exit status: 0 closed normally, 1 no display server, 2 usage error, "
                      "unusable settings\nor a capture file that cannot be written, 3 a window "
                      "or the watch runs already for\nthe chip and the settings file. With "
                      "--watch: 0 ended by a signal, 1 the watch cannot\nbe loaded, 2 and 3 "
                      "as the window's. With --acknowledge and --reset: 0 done, 1 no\nwatch "
                      "running or it failed, 2 usage error. With --check-mail: 0 counted, 1 the\n"
                      "check failed, 2 usage error or unusable mail settings.\n");
    line.addFlag("simulate",
                 "use the emulated module instead of USB and show it in a second window");
    AddDeviceOptions(line);
    AddModuleOption(line,
                    "the window lays its texts out for it; with --simulate, the emulated one");
    line.addValue("capture", "FILE", "append every chip call to FILE as JSON lines");
    line.addFlag("minimized", "start with the window hidden in the system tray");
    line.addFlag("watch",
                 "watch the mail and announce it on the display without a window, until ended");
    line.addFlag("acknowledge", "OK of the running watch: the count taken note of, unlit");
    line.addFlag("reset", "CLR of the running watch: the waiting text, the count back to 0");
    line.addFlag("check-mail", "check the mailbox once with the mail settings and print the count");
    const TParseOutcome outcome = line.parse(arguments, message);
    // Help, version and parse errors leave here, before a run is chosen, so they are not subject
    // to the checks on combinations below.
    if (outcome != TParseOutcome::Run) return outcome;

    QString error;
    for (const auto& [name, run] : RunOptions) {
        if (!line.isSet(name)) continue;
        // A run other than Window means an earlier entry of the table was given too: with --watch
        // --reset the first sets Watch, and reset then ends in the usage error.
        if (options.run != TAppRun::Window) {
            return line.usageError("give one of --watch, --acknowledge, --reset and --check-mail",
                                   message);
        }
        options.run = run;
    }
    // Counts the arguments themselves instead of asking for each option, so an option added later
    // is refused here without a change.
    if (options.run == TAppRun::CheckMail && arguments.size() > 1) {
        return line.usageError("--check-mail takes no other option", message);
    }
    // Kept for --acknowledge and --reset as well: the key by which the running watch is found
    // differs between the simulated chip and the real one.
    options.simulate = line.isSet("simulate");
    options.minimized = line.isSet("minimized");
    if (options.minimized && options.run != TAppRun::Window) {
        return line.usageError("--minimized is for the window", message);
    }
    // These two only reach a watch that is already running. The device options stay allowed for
    // them, since the watch is found by the chip it drives.
    const bool callsTheWatch = options.run == TAppRun::Acknowledge || options.run == TAppRun::Reset;
    if (callsTheWatch && line.isSet("capture")) {
        return line.usageError("--capture is for the window and --watch", message);
    }
    // The first reader that fails ends the chain, so error holds that one's cause and the options
    // after it stay unread.
    if (!line.fileName("capture", options.capturePath, error) ||
        !ReadDeviceOptions(line, options.device, error) ||
        !ReadModuleOption(line, options.moduleName, error))
        return line.usageError(error, message);
    return TParseOutcome::Run;
}

// Leaves settings as they are and returns a changed copy; whatever the command line does not name
// keeps the file's value.
TDisplaySetup ChosenSetup(const TAppOptions& options, const TDisplaySetup& settings) {
    TDisplaySetup setup = settings;
    // The name and the way to open by it are replaced together: with a serial number in the file
    // and --description on the command line, changing the name alone would look for the
    // description among serial numbers.
    if (options.device) {
        setup.openBy = options.device->openBy;
        setup.device = options.device->name;
    }
    if (options.moduleName) setup.moduleName = *options.moduleName;
    return setup;
}
