/*
 * Ties the announcer to the display, the session bus and a log on standard error. Calls from the
 * bus go into the announcer, and its signals come back as log lines; after a check the bus is also
 * told to announce the count. The constructor only wires the parts together. Start reads the
 * accounts, then registers on the bus and switches the announcer on, and Stop undoes the switching
 * on. With a simulated chip, the chain's after-call hook also logs what the module shows.
 */
#include "app/watch/background_watch.h"

#include "app/watch/shown_rows.h"
#include "chain/backend_chain.h"
#include "command_line/command_line.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "gui/window_lookup/x11_window_lookup.h"
#include "mail/core/shown_text.h"

#include <QMetaObject>

namespace {

void Log(const QString& line) {
    PrintText(stderr, "ftlcd: " + line + "\n");
}

// The mail client's windows, where an X display is named; else none, which the log says once.
std::unique_ptr<TWindowLookup> InboxLookup() {
    // Unset and empty are treated alike. This runs while the constructor initializes its members,
    // so it uses only the free function Log and no state of the watch.
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        Log("no X display (DISPLAY is not set): the mail client's inbox window does not pause "
            "the count");
        return std::make_unique<TNoWindowLookup>();
    }
    if (auto lookup = TX11WindowLookup::Open(display)) return lookup;
    Log("the X display " + ShownText(QString::fromLocal8Bit(display)) +
        " cannot be opened: the mail client's inbox window does not pause the count");
    return std::make_unique<TNoWindowLookup>();
}

// A check's lines, or a dropped connection's, as one line of the log.
QString OneLine(const QStringList& lines) {
    return lines.join("; ");
}

}  // namespace

// The members are built in the header's order: the display and the window lookup before the
// announcer that uses them, the announcer before the bus whose callbacks call it. Destruction runs
// backwards, so the bus goes first. Reordering the fields breaks this. setup.moduleName must name
// a module that FindModuleGeometry knows, since the result is dereferenced at once.
TBackgroundWatch::TBackgroundWatch(const TDisplaySetup& setup, const TBackendChain& chain,
                                   const QByteArray& key)
    : FChain(chain),
      FLcd(this),
      FInbox(InboxLookup()),
      FAnnouncer(FLcd, *FindModuleGeometry(setup.moduleName), setup.mailDetails, setup.rom,
                 {.inboxOpen = [this](const QString& title) { return FInbox->Exists(title); },
                  .waiting = {}}),
      FBus({.acknowledge = [this] { FAnnouncer.Acknowledge(); },
            .reset = [this] { FAnnouncer.Reset(); },
            // From the event loop: a check waits in a local loop, not inside the bus's call.
            .checkNow =
                [this] {
                    QMetaObject::invokeMethod(&FAnnouncer, &TAnnouncer::CheckNow,
                                              Qt::QueuedConnection);
                },
            .count = [this] { return FAnnouncer.Count(); }}),
      FBusName(WatchBusName(key)) {
    SetUpLcd(FLcd, setup);
    FAnnouncer.SetMailWatch(FWatch);
    connect(&FLcd, &TFtLcd::DeviceInaccessible, this,
            [](const TFtFailure& failure) { Log("device inaccessible: " + failure.text); });
    connect(&FLcd, &TFtLcd::WriteFailed, this, [](const TFtFailure& failure) {
        Log("writing to the display failed: " + failure.text);
    });
    connect(&FAnnouncer, &TAnnouncer::CheckEnded, this, &TBackgroundWatch::CheckEnded);
    connect(&FAnnouncer, &TAnnouncer::Checked, this, [this](const TWatchCheck& check) {
        Log("check: " + OneLine(check.description.split('\n')));
        // Sent after each check, whether or not the number differs from the last one.
        FBus.CountChanged();
    });
    connect(&FAnnouncer, &TAnnouncer::NewsDropped, this,
            [](const QString& description) { Log(OneLine(description.split('\n'))); });
    connect(&FAnnouncer, &TAnnouncer::ActionFailed, this,
            [](const QString& failure) { Log(failure); });
    // simulated() is null with a chip over USB, and LogShownText dereferences it, so the hook is
    // set only here.
    if (FChain.simulated() != nullptr) {
        FChain.afterCall().setCallback([this] { LogShownText(); });
    }
}

// The first account whose settings cannot be read ends the start, before the bus name is taken or
// the announcer runs, so a failed start leaves nothing to switch off.
bool TBackgroundWatch::Start(QString& error) {
    const QList<int> numbers = ReadMailAccountNumbers(FWatch.Account.SettingsPath());
    FWatch.KeepAccounts(numbers);
    for (const int number : numbers) {
        const TMailSettingsRead read = FWatch.Numbered(number).ReadSettings();
        if (!read.settings) {
            error = read.error;
            return false;
        }
    }
    QString busError;
    // Not fatal: without the bus the watch still checks and announces, only the commands that call
    // it cannot reach it.
    if (!FBus.Register(FBusName, busError)) {
        Log(busError + ": ftlcd --acknowledge and --reset cannot reach this watch");
    }
    // One account gives "1 mailbox"; none gives "0 mailboxes" and three give "3 mailboxes".
    const QString mailboxes = numbers.size() == 1
                                  ? QStringLiteral("1 mailbox")
                                  : QStringLiteral("%1 mailboxes").arg(numbers.size());
    Log(QStringLiteral("watching %1, a check every %2 s; OK and CLR are ftlcd --acknowledge and "
                       "ftlcd --reset")
            .arg(mailboxes)
            .arg(FWatch.Interval()));
    FAnnouncer.SwitchOn();
    return true;
}

void TBackgroundWatch::Stop() {
    // The announcer stops before the display it writes to is made inactive.
    FAnnouncer.SwitchOff();
    FLcd.SetActive(false);
}

void TBackgroundWatch::LogShownText() {
    // What the glass shows once a write is over: the device closes after each text but while
    // a row scrolls.
    if (FChain.simulated()->isOpen()) return;
    const QString shown = ShownRows(FChain.module()->view());
    // FLastShown starts empty, while ShownRows always returns at least the backlight's state, so
    // the first text is logged even when the module is blank. After that, closings that leave the
    // rows and backlight unchanged add no line.
    if (shown == FLastShown) return;
    FLastShown = shown;
    Log("the simulated display shows: " + shown);
}
