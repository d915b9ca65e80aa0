/*
 * Takes the lock that keeps two runs off the same chip and settings file. The key joins the
 * settings path, the kind of chip, and how and by what name it is opened, so runs that differ in
 * one of these do not block each other.
 */
#include "app/window_lock.h"

#include "chip_lock/lock_folder.h"
#include "mail/core/shown_text.h"

namespace {

// The chip as the user named it.
QString DisplayName(bool simulate, const TDisplaySetup& setup) {
    const QString name = ShownText(QString::fromUtf8(setup.device));
    const QString kind = simulate ? "the simulated display" : "the display";
    return setup.openBy == TFtLcd::OpenBySerialNumber
               ? kind + " with the serial number \"" + name + '"'
               : kind + " \"" + name + '"';
}

}  // namespace

std::optional<TProcessLock> LockWindow(const QString& settingsPath, bool simulate,
                                       const TDisplaySetup& setup, QString& error) {
    const QString folder = LockFolder(error);
    if (folder.isEmpty()) return std::nullopt;
    // The zero bytes keep neighbouring parts apart: without them, 1 followed by "23" and 12
    // followed by "3" would give the same key.
    const QByteArray key = settingsPath.toUtf8() + '\0' + (simulate ? SimulatedChip : UsbChip) +
                           '\0' + QByteArray::number(setup.openBy) + '\0' + setup.device;
    std::optional<TProcessLock> lock;
    pid_t holder = 0;
    // Only a held lock gets its message here; after another failure, error stays as Take left it.
    if (TProcessLock::Take(LockPath(folder, "window", key), lock, holder, error) ==
        TProcessLock::TOutcome::Held) {
        error = QStringLiteral("already running for %1 (PID %2)")
                    .arg(DisplayName(simulate, setup))
                    .arg(holder);
    }
    return lock;
}
