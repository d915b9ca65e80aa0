// ftlcd: the test window for the USB character display, on the real chip or, with
// --simulate, on an emulated module shown in a second window beside it.
#include "app/main_options.h"
#include "chain/backend_chain.h"
#include "gui/module_window.h"
#include "gui/u_main.h"
#include "gui/window_lookup/window_lookup_factory.h"
#include "mail/check_mail_command.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <optional>

namespace {

enum TExitStatus { Closed = 0, NoDisplayServer = 1, UsageError = 2, CaptureFailed = 2 };

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Without one, the platform plugin would abort the program instead of saying why.
bool HasDisplayServer() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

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
        return RunCheckMail(stdout, stderr);
    }

    TBackendChain chain;
    const auto simulation = options.simulate
                                ? std::optional<TSimulation>(TSimulation{options.moduleName})
                                : std::nullopt;
    if (!chain.build(simulation, options.capturePath, message)) {
        print(stderr, "ftlcd: " + message + "\n");
        return UsageError;
    }
    if (!HasDisplayServer()) {
        print(stderr, "ftlcd: no display server (DISPLAY and WAYLAND_DISPLAY are empty)\n");
        return NoDisplayServer;
    }

    QApplication application(argc, argv);
    TM_form M_form(MakeWindowLookup(application));
    M_form.show();
    if (chain.module() != nullptr) {
        (new TModuleWindow(M_form, *chain.module(), chain.afterCall()))->show();
    }
    const int status = application.exec();
    // The records the user asked for are data: losing them is not a clean end.
    if (!chain.captureError().isEmpty()) {
        print(stderr, "ftlcd: " + chain.captureError() + "\n");
        return CaptureFailed;
    }
    return status;
}
