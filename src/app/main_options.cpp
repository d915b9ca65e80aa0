#include "app/main_options.h"

#include "command_line/module_option.h"

TParseOutcome ParseAppOptions(const QStringList& arguments, TAppOptions& options,
                              QString& message) {
    TCommandLine line("ftlcd",
                      "Usage: ftlcd [--simulate [--module SIZE]] [--capture FILE] [--help] "
                      "[--version]\n"
                      "       ftlcd --check-mail",
                      "Opens the test window for the USB character display.",
                      "Exit status: 0 closed normally, 1 no display server, 2 usage error or a\n"
                      "capture file that cannot be written. With --check-mail: 0 counted, 1 the\n"
                      "check failed, 2 usage error or unusable mail settings.\n");
    line.addFlag("simulate",
                 "use the emulated module instead of USB and show it in a second window");
    AddModuleOption(line);
    line.addValue("capture", "FILE", "append every chip call to FILE as JSON lines");
    line.addFlag("check-mail", "check the mailbox once with the mail settings and print the count");
    const TParseOutcome outcome = line.parse(arguments, message);
    if (outcome != TParseOutcome::Run) return outcome;

    QString error;
    options.checkMail = line.isSet("check-mail");
    if (options.checkMail && arguments.size() > 1) {
        return line.usageError("--check-mail takes no other option", message);
    }
    options.simulate = line.isSet("simulate");
    if (!line.fileName("capture", options.capturePath, error) ||
        !ReadModuleOption(line, options.moduleName, error))
        return line.usageError(error, message);
    // A module size without the emulation would be silently ignored.
    if (line.isSet("module") && !options.simulate)
        return line.usageError("--module needs --simulate", message);
    return TParseOutcome::Run;
}
