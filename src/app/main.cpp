// ftlcd: the test window for the USB character display, on the real chip or, with
// --simulate, on an emulated module shown in a second window beside it.
#include "app/main_options.h"
#include "chain/backend_setup.h"
#include "gui/module_window.h"
#include "gui/u_main.h"
#include "gui/window_lookup/window_lookup_factory.h"
#include "mail/check_mail_command.h"

#include <QApplication>
#include <QCoreApplication>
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

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    TAppOptions options;
    QString message;
    switch (ParseAppOptions(Arguments(argc, argv), options, message)) {
        case TAppStart::Help:
        case TAppStart::Version:
            print(stdout, message);
            return Closed;
        case TAppStart::UsageError:
            print(stderr, message);
            return UsageError;
        case TAppStart::CheckMail: {
            QCoreApplication application(argc, argv);
            return RunCheckMail(stdout, stderr);
        }
        case TAppStart::Run:
            break;
    }

    TBackendSetup backend;
    const auto simulation =
        options.simulate ? std::optional<TSimulation>(TSimulation{options.module}) : std::nullopt;
    if (!backend.install(simulation, options.capturePath, message)) {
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
    if (backend.module() != nullptr) (new TModuleWindow(M_form, *backend.module()))->show();
    return application.exec();
}
