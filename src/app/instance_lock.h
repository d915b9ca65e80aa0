// One ftlcd per chip and settings file, a window or the watch without one (--watch): a second
// one for the same would drive the same module, each assuming the controller's state it left.
// The lock is held for the whole run (chip_lock/), and a run that ends however it ends lets go of
// it. The lock file names which of the two holds it, so that the one refused can say so.
#pragma once

#include "chip_lock/process_lock.h"
#include "display/display_setup.h"

#include <QByteArray>
#include <QString>
#include <optional>

enum class TInstanceKind { Window, Watch };

// What the lock is taken by: the settings file at settingsPath and the chip setup names (the
// simulated one with simulate). The running watch's D-Bus name is made from it too.
QByteArray InstanceKey(const QString& settingsPath, bool simulate, const TDisplaySetup& setup);

// Why a run of a kind cannot have the display another run holds: who holds it, and its PID.
struct TInstanceRefusal {
    TInstanceKind kind;
    bool watchHolds;
    pid_t holder;
    bool simulate;
    TDisplaySetup setup;

    // In the language installed when asked ("already running for the display "usb_lcd_driver"
    // (PID 1234)", or that the watch owns it): standard error has it in English, the window's
    // box in the window's language.
    QString text() const;
};

// The lock for key, taken for a run of that kind. Without it, error says why, and refusal is set
// when another run holds it; otherwise the lock cannot be had.
std::optional<TProcessLock> LockInstance(const QByteArray& key, TInstanceKind kind, bool simulate,
                                         const TDisplaySetup& setup, QString& error,
                                         std::optional<TInstanceRefusal>& refusal);
