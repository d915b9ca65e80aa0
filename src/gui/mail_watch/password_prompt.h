// Asks the user for the POP3 password when neither password_command nor the keyring has one.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

// Nothing when the user cancelled. The dialog shows dots, never the password.
std::optional<QString> AskPassword(QWidget* parent, const QString& account);
