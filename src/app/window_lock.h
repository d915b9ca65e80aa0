// One ftlcd window per chip and settings file: a second one for the same would drive the same
// module, each assuming the controller's state it left. The lock is held for the window's whole
// run (chip_lock/), and a window that ends however it ends lets go of it.
#pragma once

#include "chip_lock/process_lock.h"
#include "gui/display_setup.h"

#include <QString>
#include <optional>

// The window's lock for the chip setup names (the simulated one with simulate) and the
// settings file at settingsPath. Without it, error says why: the PID of the window that has
// it ("already running for the display "usb_lcd_driver" (PID 1234)"), or why the
// lock cannot be had.
std::optional<TProcessLock> LockWindow(const QString& settingsPath, bool simulate,
                                       const TDisplaySetup& setup, QString& error);
