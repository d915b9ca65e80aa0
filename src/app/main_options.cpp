#include "app/main_options.h"

#include "command_line/module_option.h"

TParseOutcome ParseAppOptions(const QStringList& arguments, TAppOptions& options,
                              QString& message) {
    TCommandLine line("ftlcd",
                      "Usage: ftlcd [--simulate] [--description TEXT | --serial TEXT] "
                      "[--module SIZE]\n"
                      "             [--capture FILE] [--minimized] [--help] [--version]\n"
                      "       ftlcd --check-mail",
                      "Opens the test window for the USB character display.",
                      "The chip and the module are otherwise those of the settings file's "
                      "[device] and [display]\n(~/.config/ftlcd/ftlcd.conf).\n"
                      "Exit status: 0 closed normally, 1 no display server, 2 usage error, "
                      "unusable settings\nor a capture file that cannot be written, 3 a window "
                      "runs already for the chip\nand the settings file. With "
                      "--check-mail: 0 counted, 1 the check\nfailed, 2 usage error or unusable "
                      "mail settings.\n");
    line.addFlag("simulate",
                 "use the emulated module instead of USB and show it in a second window");
    AddDeviceOptions(line);
    AddModuleOption(line,
                    "the window lays its texts out for it; with --simulate, the emulated one");
    line.addValue("capture", "FILE", "append every chip call to FILE as JSON lines");
    line.addFlag("minimized", "start with the window hidden in the system tray");
    line.addFlag("check-mail", "check the mailbox once with the mail settings and print the count");
    const TParseOutcome outcome = line.parse(arguments, message);
    if (outcome != TParseOutcome::Run) return outcome;

    QString error;
    options.checkMail = line.isSet("check-mail");
    if (options.checkMail && arguments.size() > 1) {
        return line.usageError("--check-mail takes no other option", message);
    }
    options.simulate = line.isSet("simulate");
    options.minimized = line.isSet("minimized");
    if (!line.fileName("capture", options.capturePath, error) ||
        !ReadDeviceOptions(line, options.device, error) ||
        !ReadModuleOption(line, options.moduleName, error))
        return line.usageError(error, message);
    return TParseOutcome::Run;
}

TDisplaySetup ChosenSetup(const TAppOptions& options, const TDisplaySetup& settings) {
    TDisplaySetup setup = settings;
    if (options.device) {
        setup.openBy = options.device->openBy;
        setup.device = options.device->name;
    }
    if (options.moduleName) setup.moduleName = *options.moduleName;
    return setup;
}
