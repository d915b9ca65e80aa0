// ftlcd: the test window for the USB character display, on the real chip or, with
// --simulate, on an emulated module shown in a second window beside it.
#include "app/display_settings.h"
#include "app/main_options.h"
#include "app/window/window_module.h"
#include "mail/check_mail_command.h"
#include "mail/host_lookup.h"
#include "program_module/program_module.h"
#include "settings_file/settings_file_path.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    TAppOptions options;
    QStringList arguments;
    QString message;
    const TParseOutcome outcome = ArgumentsFromArgv(argc, argv, arguments, message)
                                      ? ParseAppOptions(arguments, options, message)
                                      : RefuseUsage("ftlcd", message, message);
    if (const auto status = EarlyExit(outcome, message)) return *status;
    if (options.checkMail) {
        // Needs no display server and opens no window.
        const QCoreApplication application(argc, argv);
        const int status = RunCheckMail(stdout, stderr);
        // A lookup given up at the connect limit runs on, and the ordinary exit would wait for
        // it: a script would see the check end long after its time limits.
        if (HostLookupRunning()) {
            std::fflush(nullptr);
            std::_Exit(status);
        }
        return status;
    }
    // A wrong chip or module would fail or garble every text: the file is mended first.
    const TDisplaySettingsRead settings = ReadDisplaySettings(SettingsFilePath());
    if (!settings.setup) {
        PrintText(stderr, "ftlcd: " + settings.error + "\n");
        return UnusableSettings;
    }
    TRunWindow* const runWindow =
        ProgramModuleFunction<TRunWindow>(FTLCD_WINDOW_MODULE, RunWindowSymbol, message);
    if (runWindow == nullptr) {
        PrintText(stderr, "ftlcd: the window cannot be loaded: " + message + "\n");
        return NoDisplayServer;
    }
    return runWindow(argc, argv, options, *settings.setup);
}
