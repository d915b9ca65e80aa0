// The mailbox the mail watch checks: its settings and password, taken when the watch is switched
// on and again when the settings dialog saves a change, which so takes effect at the next check.
// The password comes from password_command, else the desktop keyring (passed over when it does
// not answer within KeyringTimeLimit), else one the user gave earlier in this run, else the user
// is asked; it is kept in memory only.
#pragma once

#include "mail/mail_settings.h"
#include "mail/stored_password.h"
#include "settings_file/settings_file_path.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>

// The stored password, else, when none is stored, runPassword: the one given earlier in this run.
TStoredPasswordRead ReadPasswordWithoutAsking(const TMailSettings& settings,
                                              const std::optional<QString>& runPassword);

class TMailAccount {
  public:
    explicit TMailAccount(QWidget* window, QString settingsPath = SettingsFilePath());

    // Reads the settings, opening the settings dialog while they cannot be used (no host set,
    // say), then finds the password. False when the user cancelled a dialog; the account is
    // then as it was.
    bool SwitchOn();

    // The settings dialog, opened by the user. True when a change was saved.
    bool EditSettings();

    const TMailServer& Server() const { return FSettings.server; }
    TMailLogin Login() const { return {FSettings.user, FPassword}; }
    const QString& InboxWindowTitle() const { return FSettings.windowTitle; }

  private:
    // True when the user saved.
    bool RunSettingsDialog(const QString& reason);

    QWidget* FWindow;
    QString FSettingsPath;
    TMailSettings FSettings;
    QString FPassword;
    // Passwords typed in during this run, by keyring account.
    QHash<QString, QString> FRunPasswords;
};
