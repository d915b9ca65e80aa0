// What the window asks the user while it switches the mail watch on or opens its settings: the
// settings dialog while the settings cannot be used, and the password prompt when nothing has
// the password. The account (mail/mail_account.h) runs the checks.
#pragma once

#include "mail/mail_account.h"

#include <QWidget>

// Reads the settings, opening the settings dialog while they cannot be used (no host set,
// say), then finds the password, asking the user when nothing has it. False when the user
// cancelled a dialog.
bool SwitchMailOn(QWidget* window, TMailAccount& account);

// The settings dialog, opened by the user. True when a change was saved.
bool EditMailSettings(QWidget* window, TMailAccount& account);
