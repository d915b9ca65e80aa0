// The checks of several accounts at once: each started, then one wait until every one has
// ended, so that the slowest, within its own limits, is as long as they all take.
#pragma once

#include "mail/mail_account.h"

#include <QList>

// Each account's check with the settings file as it is now (TMailAccount::Check), in the
// accounts' order. Waits in a local event loop that takes no user input.
QList<TAccountCheck> CheckAccounts(const QList<TMailAccount*>& accounts, int newestWanted);
