// ftlcd: the test window for the USB character display, on the real chip or, with
// --simulate, on an emulated module shown in a second window beside it; with --watch, its mail
// watch without a window.
#include "app/check_mail/check_mail_module.h"
#include "app/instance_lock.h"
#include "app/main_options.h"
#include "app/watch/watch_module.h"
#include "app/window/window_module.h"
#include "display_settings_keys/display_settings_read.h"
#include "mail/check_mail_command.h"
#include "program_module/program_module.h"
#include "settings_file/settings_file_path.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    TAppOptions options;
    QStringList arguments;
    QString message;
    const TParseOutcome outcome = ArgumentsFromArgv(argc, argv, arguments, message)
                                      ? ParseAppOptions(arguments, options, message)
                                      : RefuseUsage("ftlcd", message, message);
    if (const auto status = EarlyExit(outcome, message)) return *status;
    if (options.run == TAppRun::CheckMail) {
        // Needs no display server and opens no window.
        const QCoreApplication application(argc, argv);
        const auto* const checkMail = ProgramModuleEntry<TCheckMailModule>(
            FTLCD_CHECK_MAIL_MODULE, CheckMailModuleSymbol, message);
        if (checkMail == nullptr) {
            PrintText(stderr, "ftlcd: the mail check cannot be loaded: " + message + "\n");
            return CheckMailFailed;
        }
        return checkMail->run(stdout, stderr);
    }
    // A wrong chip or module would fail or garble every text: the file is mended first.
    const TDisplaySettingsRead settings = ReadDisplaySettings(SettingsFilePath());
    if (!settings.setup) {
        PrintText(stderr, "ftlcd: " + settings.error + "\n");
        return UnusableSettings;
    }
    const TDisplaySetup setup = ChosenSetup(options, *settings.setup);
    const QByteArray key = InstanceKey(SettingsFilePath(), options.simulate, setup);
    if (options.run != TAppRun::Window) {
        const auto* const watch =
            ProgramModuleEntry<TWatchModule>(FTLCD_WATCH_MODULE, WatchModuleSymbol, message);
        if (watch == nullptr) {
            PrintText(stderr, "ftlcd: the watch cannot be loaded: " + message + "\n");
            return WatchCannotStart;
        }
        if (options.run != TAppRun::Watch) return watch->call(argc, argv, options, key);
        // Held until the watch's run has returned.
        std::optional<TInstanceRefusal> refusal;
        const std::optional<TProcessLock> lock =
            LockInstance(key, TInstanceKind::Watch, options.simulate, setup, message, refusal);
        if (!lock) {
            PrintText(stderr, "ftlcd: " + message + "\n");
            return AlreadyRunning;
        }
        return watch->run(argc, argv, options, *settings.setup, key);
    }
    // Held until the window's run has returned.
    QString refused;
    std::optional<TInstanceRefusal> refusal;
    const std::optional<TProcessLock> windowLock =
        LockInstance(key, TInstanceKind::Window, options.simulate, setup, refused, refusal);
    if (!windowLock) {
        PrintText(stderr, "ftlcd: " + refused + "\n");
        if (!refusal) return AlreadyRunning;
    }
    const auto* const window =
        ProgramModuleEntry<TWindowModule>(FTLCD_WINDOW_MODULE, WindowModuleSymbol, message);
    if (window == nullptr) {
        PrintText(stderr, "ftlcd: the window cannot be loaded: " + message + "\n");
        return windowLock ? NoDisplayServer : AlreadyRunning;
    }
    // Another run has the chip: said where a user who started the window from a menu sees it.
    if (!windowLock) {
        window->refuse(argc, argv, [&refusal] { return refusal->text(); });
        return AlreadyRunning;
    }
    return window->run(argc, argv, options, *settings.setup);
}
