// What the window asks the user while it switches the mail watch on or opens its settings: the
// settings dialog while the settings cannot be used, and the password prompt when nothing has
// the password. The account (mail/mail_account.h) runs the checks.
#pragma once

#include "account_watch/account_mail_watch.h"
#include "mail/mail_account.h"

#include <QWidget>

enum class TSwitchedOn {
    Ready,
    Cancelled,
    // The settings dialog saved a change: the accounts are to be read again.
    SettingsSaved,
};

// Reads the account's settings, opening the settings dialog when they cannot be used (no host
// set, say), then finds the password, asking the user when nothing has it. named: the prompt
// names the account by its tag beside its login, as it does with several accounts.
TSwitchedOn SwitchAccountOn(QWidget* window, TMailAccount& account, bool named,
                            const TAccountsByNumber& accounts);

// The settings dialog, opened by the user. True when a change was saved.
bool EditMailSettings(QWidget* window, const TAccountsByNumber& accounts);
