// ftlcd: the test window for the USB character display, on the real chip or, with
// --simulate, on an emulated module shown in a second window beside it.
#include "app/main_options.h"
#include "chain/backend_setup.h"
#include "gui/module_window.h"
#include "gui/u_main.h"

#include <QApplication>
#include <cstdio>
#include <optional>

namespace {

enum TExitStatus { Closed = 0, NoDisplayServer = 1, UsageError = 2 };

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

    TBackendSetup backend;
    const auto simulation = options.simulate
                                ? std::optional<TSimulation>(TSimulation{options.moduleName})
                                : std::nullopt;
    if (!backend.install(simulation, options.capturePath, message)) {
        print(stderr, "ftlcd: " + message + "\n");
        return UsageError;
    }
    if (!HasDisplayServer()) {
        print(stderr, "ftlcd: no display server (DISPLAY and WAYLAND_DISPLAY are empty)\n");
        return NoDisplayServer;
    }

    QApplication application(argc, argv);
    TM_form M_form;
    M_form.show();
    if (backend.module() != nullptr) (new TModuleWindow(M_form, *backend.module()))->show();
    return application.exec();
}
