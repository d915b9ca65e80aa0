// Asks the user for the account's password when neither password_command nor the keyring has one.
#pragma once

#include "mail/mail_settings.h"

#include <QString>
#include <QWidget>

#include <optional>

// Titled with the settings' protocol, e.g. "Hasło IMAP"; names their keyring entry, after the
// account's tag when there is one. Nothing when the user cancelled. The dialog shows dots, never
// the password.
std::optional<QString> AskPassword(QWidget* parent, const TMailSettings& settings,
                                   const QString& tag = {});
