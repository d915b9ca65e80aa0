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

// The lock for key, taken for a run of that kind. Without it, error says why: who has it and its
// PID ("already running for the display "usb_lcd_driver" (PID 1234)", or that the watch owns
// it), with held set, or why the lock cannot be had.
std::optional<TProcessLock> LockInstance(const QByteArray& key, TInstanceKind kind, bool simulate,
                                         const TDisplaySetup& setup, QString& error, bool& held);
