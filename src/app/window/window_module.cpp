#include "app/window/window_module.h"

#include "app/mail_watch/mail_watch_module.h"
#include "app/run_chain.h"
#include "app/window/display_server.h"
#include "app/window/window_language.h"
#include "chain/backend_chain.h"
#include "gui/module_window.h"
#include "gui/outside_text.h"
#include "gui/u_main.h"
#include "gui/window_lookup/window_lookup_factory.h"
#include "program_module/program_module.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <optional>

namespace {

// Before the window builds any text; a missing part is said once and the window opens anyway.
void SpeakWindowLanguage(QApplication& application) {
    const QString missing = InstallWindowLanguage(application);
    if (!missing.isEmpty()) PrintText(stderr, "ftlcd: " + missing + "\n");
}

// The mail watch, from its module.
std::unique_ptr<TWindowMailWatch> LoadMailWatch(QString& error) {
    const auto* const module =
        ProgramModuleEntry<TMailWatchModule>(FTLCD_MAIL_WATCH_MODULE, MailWatchModuleSymbol, error);
    return std::unique_ptr<TWindowMailWatch>(module == nullptr ? nullptr : module->make());
}

int RunWindow(int& argc, char** argv, const TAppOptions& options, const TDisplaySetup& settings) {
    const TDisplaySetup setup = ChosenSetup(options, settings);
    TBackendChain chain;
    if (!BuildRunChain(chain, options, settings)) return UsageError;
    TDisplayServerCheck displayServer;
    if (!displayServer.problem().isEmpty()) {
        PrintText(stderr, "ftlcd: " + displayServer.problem() + "\n");
        return NoDisplayServer;
    }

    QApplication application(argc, argv);
    displayServer.platformMade();
    SpeakWindowLanguage(application);
    TM_form M_form(MakeWindowLookup(application), LoadMailWatch, setup);
    // The window may live on in the tray with no window shown, and a box closed then is no
    // reason to end: the program ends when the window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&M_form, &TM_form::Closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!options.minimized) {
        M_form.show();
    } else if (!M_form.StartInTray()) {
        PrintText(stderr, "ftlcd: no system tray: the window is shown\n");
        M_form.show();
    }
    if (chain.module() != nullptr) {
        (new TModuleWindow(M_form, *chain.module(), chain.afterCall()))->show();
    }
    const int status = application.exec();
    // The records the user asked for are data: losing them is not a clean end.
    if (!chain.captureError().isEmpty()) {
        PrintText(stderr, "ftlcd: " + chain.captureError() + "\n");
        return CaptureFailed;
    }
    return status;
}

void RefuseWindow(int& argc, char** argv, const std::function<QString()>& why) {
    TDisplayServerCheck displayServer;
    if (!displayServer.problem().isEmpty()) return;
    QApplication application(argc, argv);
    displayServer.platformMade();
    SpeakWindowLanguage(application);
    QMessageBox box(QMessageBox::Warning, "ftlcd",
                    QCoreApplication::translate("TWindowRun", "The window does not open."),
                    QMessageBox::Ok);
    // A sentence of its own in the box, where standard error has it after "ftlcd: ".
    const QString reason = why();
    box.setInformativeText(reason.left(1).toUpper() + reason.mid(1));
    ShowLabelsAsPlainText(&box);
    box.exec();
}

}  // namespace

const TWindowModule FtlcdWindowModule{ModuleVersion, RunWindow, RefuseWindow};
