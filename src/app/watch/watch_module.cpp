/*
 * Holds the two runs behind the module's entry: the watch itself, and the short call that reaches
 * a running one. RunWatch builds the chain, catches the ending signals, starts the watch and stays
 * in the event loop until a signal quits it. CallRunningWatch makes a single bus call under the
 * name derived from the same key, so both runs must be given equal keys to meet.
 */
#include "app/watch/watch_module.h"

#include "app/run_chain.h"
#include "app/watch/background_watch.h"
#include "app/watch/ending_signals.h"
#include "chain/backend_chain.h"
#include "command_line/command_line.h"
#include "keyring/keyring_backend.h"
#include "program_module/program_module.h"
#include "watch_bus/watch_bus_name.h"
#include "watch_bus/watch_call.h"

#include <QCoreApplication>

namespace {

int RunWatch(int& argc, char** argv, const TAppOptions& options, const TDisplaySetup& settings,
             const QByteArray& key) {
    QCoreApplication application(argc, argv);
    TBackendChain chain;
    if (!BuildRunChain(chain, options, settings)) return WatchUnusable;
    QString message;
    TEndingSignals ending;
    // Without the handlers the watch still runs.
    if (!ending.Catch(message)) PrintText(stderr, "ftlcd: " + message + "\n");
    // The keyring through QtKeychain, which the bus has loaded Qt D-Bus for already.
    UseKeyringBackend(LinkedKeyringBackend);
    // Declared after the chain, which it keeps by reference, so it is destroyed first.
    TBackgroundWatch watch(ChosenSetup(options, settings), chain, key);
    if (!watch.Start(message)) {
        PrintText(stderr, "ftlcd: " + message + "\n");
        return WatchUnusable;
    }
    // An ending that comes during a check waits for its end: the check's loop is left alone.
    bool endAfterCheck = false;
    QObject::connect(&ending, &TEndingSignals::Received, &application, [&] {
        if (watch.Checking()) {
            endAfterCheck = true;
            return;
        }
        QCoreApplication::quit();
    });
    QObject::connect(&watch, &TBackgroundWatch::CheckEnded, &application, [&] {
        // Queued, so that quit runs from the event loop after the code that emitted CheckEnded has
        // returned.
        if (endAfterCheck)
            QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    watch.Stop();
    PrintText(stderr, "ftlcd: the watch has ended\n");
    // Asked only after Stop, so that a failure to record the closing of the device counts too.
    if (!chain.captureError().isEmpty()) {
        PrintText(stderr, "ftlcd: " + chain.captureError() + "\n");
        return WatchUnusable;
    }
    return WatchEnded;
}

int CallRunningWatch(int& argc, char** argv, const TAppOptions& options, const QByteArray& key) {
    const QCoreApplication application(argc, argv);
    // Every run other than Acknowledge becomes Reset, so the caller must pass only these two.
    const QString method = options.run == TAppRun::Acknowledge ? "Acknowledge" : "Reset";
    QString error;
    if (CallWatch(WatchBusName(key), method, error) != TWatchCallOutcome::Done) {
        PrintText(stderr, "ftlcd: " + error + "\n");
        return WatchCallFailed;
    }
    return WatchCallDone;
}

}  // namespace

// The name must stay equal to the string in WatchModuleSymbol.
const TWatchModule FtlcdWatchModule{ModuleVersion, RunWatch, CallRunningWatch};
