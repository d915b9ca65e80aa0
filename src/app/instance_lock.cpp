/*
 * Keeps two runs off the same chip and settings file with a lock file whose path is made from
 * InstanceKey. LockInstance takes the lock and writes into the file which kind of run holds it.
 * When another run has it, that note, the holder's PID and the setup go into a TInstanceRefusal,
 * whose text tells the user who is in the way. The refusal keeps the facts and not the words, so
 * the text can be made again after another translation is installed.
 */
#include "app/instance_lock.h"

#include "chip_lock/lock_folder.h"
#include "mail/core/shown_text.h"

#include <QCoreApplication>

namespace {

// What the lock file says of its holder.
constexpr char WatchNote[] = "watch";
// Nothing compares with this one: a holder whose note is not exactly WatchNote is reported as a
// window.
constexpr char WindowNote[] = "window";

// The chip as the user named it.
QString DisplayName(bool simulate, const TDisplaySetup& setup) {
    const QString name = ShownText(QString::fromUtf8(setup.device));
    const bool bySerial = setup.openBy == TFtLcd::OpenBySerialNumber;
    if (simulate) {
        return (bySerial
                    ? QCoreApplication::translate(
                          "InstanceLock", "the simulated display with the serial number \"%1\"")
                    : QCoreApplication::translate("InstanceLock", "the simulated display \"%1\""))
            .arg(name);
    }
    return (bySerial ? QCoreApplication::translate("InstanceLock",
                                                   "the display with the serial number \"%1\"")
                     : QCoreApplication::translate("InstanceLock", "the display \"%1\""))
        .arg(name);
}

}  // namespace

// The order of the tests matters: the second is reached only by a watch refused by a watch, the
// third by a watch refused by a window, and the last by a window refused by a window.
QString TInstanceRefusal::text() const {
    const QString display = DisplayName(simulate, setup);
    if (watchHolds && kind == TInstanceKind::Window) {
        // Both values go into one arg call, which replaces the markers in a single pass: a "%1"
        // within the display's name stays as it is.
        return QCoreApplication::translate(
                   "InstanceLock",
                   "the mail watch (ftlcd --watch, PID %1) owns %2: ftlcd "
                   "--acknowledge and --reset reach it; stop it first (systemctl "
                   "--user stop ftlcd-watch) to open the window")
            .arg(QString::number(holder), display);
    }
    if (watchHolds) {
        return QCoreApplication::translate(
                   "InstanceLock", "the mail watch (ftlcd --watch, PID %1) already runs for %2")
            .arg(QString::number(holder), display);
    }
    if (kind == TInstanceKind::Watch) {
        return QCoreApplication::translate("InstanceLock",
                                           "the ftlcd window (PID %1) owns %2: close it first to "
                                           "start the watch without it")
            .arg(QString::number(holder), display);
    }
    return QCoreApplication::translate("InstanceLock", "already running for %1 (PID %2)")
        .arg(display, QString::number(holder));
}

// The zero bytes keep the fields apart: without them openBy 1 with device "23" and openBy 12 with
// device "3" would give the same key. The module's name is left out, so runs that differ only in
// it still exclude each other.
QByteArray InstanceKey(const QString& settingsPath, bool simulate, const TDisplaySetup& setup) {
    return settingsPath.toUtf8() + '\0' + (simulate ? SimulatedChip : UsbChip) + '\0' +
           QByteArray::number(setup.openBy) + '\0' + setup.device;
}

std::optional<TProcessLock> LockInstance(const QByteArray& key, TInstanceKind kind, bool simulate,
                                         const TDisplaySetup& setup, QString& error,
                                         std::optional<TInstanceRefusal>& refusal) {
    // A caller tells a held lock from one that could not be tried by refusal alone, so a value
    // left from an earlier call must not survive.
    refusal.reset();
    const QString folder = LockFolder(error);
    if (folder.isEmpty()) return std::nullopt;
    // The name the window's lock has always had: a window and a watch exclude each other.
    const QString path = LockPath(folder, "window", key);
    std::optional<TProcessLock> lock;
    pid_t holder = 0;
    // Only Taken fills lock. Held replaces error with the refusal's text, while Failed leaves
    // error as Take set it and refusal empty.
    switch (TProcessLock::Take(path, lock, holder, error)) {
        case TProcessLock::TOutcome::Taken:
            // Without the note the one refused says less, and nothing else is lost.
            lock->WriteNote(kind == TInstanceKind::Watch ? WatchNote : WindowNote);
            break;
        case TProcessLock::TOutcome::Held:
            refusal = TInstanceRefusal{kind, TProcessLock::NoteOf(path) == WatchNote, holder,
                                       simulate, setup};
            error = refusal->text();
            break;
        case TProcessLock::TOutcome::Failed:
            break;
    }
    return lock;
}
