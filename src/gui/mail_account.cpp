/*
 * Brings together settings and a password that the mail watch can use, asking the user only for
 * what is missing. SwitchOn loops over reading the file and finding the password, and sends the
 * user to the settings dialog when either read fails. FRunPasswords, filled by the prompt and by
 * the dialog, outlives one call and spares a second question.
 */
#include "gui/mail_account.h"

#include "gui/mail_settings_dialog.h"
#include "gui/password_prompt.h"
#include "keyring/keyring.h"

TStoredPasswordRead ReadPasswordWithoutAsking(const TMailSettings& settings,
                                              const std::optional<QString>& runPassword) {
    TStoredPasswordRead read = ReadStoredPassword(settings);
    // A Failed read is passed on with its error and not covered up by runPassword; only NotStored
    // falls back.
    if (read.status == TStoredPasswordRead::NotStored && runPassword) {
        read = {TStoredPasswordRead::Found, *runPassword, {}};
    }
    return read;
}

TMailAccount::TMailAccount(QWidget* window, QString settingsPath)
    : FWindow(window), FSettingsPath(std::move(settingsPath)) {}

bool TMailAccount::SwitchOn() {
    for (;;) {
        const TMailSettingsRead read = ReadMailSettings(FSettingsPath);
        if (!read.settings) {
            if (!RunSettingsDialog(read.error)) return false;
            // An accepted dialog has written the file, so the next pass judges the new values and
            // opens the dialog again if they still fail.
            continue;
        }
        const TMailSettings& settings = *read.settings;
        const QString account = KeyringAccount(settings.user, settings.server.host);
        const TStoredPasswordRead stored = ReadPasswordWithoutAsking(
            settings, FRunPasswords.contains(account) ? std::optional(FRunPasswords.value(account))
                                                      : std::nullopt);
        QString password;
        if (stored.status == TStoredPasswordRead::Failed) {
            if (!RunSettingsDialog(stored.error)) return false;
            continue;
        }
        if (stored.status == TStoredPasswordRead::Found) {
            password = stored.password;
        } else {
            const std::optional<QString> given = AskPassword(FWindow, account);
            if (!given) return false;
            password = FRunPasswords[account] = *given;
        }
        // Both are assigned only here, past the last point where a dialog can be cancelled.
        FSettings = settings;
        FPassword = password;
        return true;
    }
}

bool TMailAccount::EditSettings() {
    return RunSettingsDialog({});
}

bool TMailAccount::RunSettingsDialog(const QString& reason) {
    TMailSettingsDialog dialog(
        FSettingsPath, reason,
        [this](const QString& account) { return FRunPasswords.value(account); }, FWindow);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!dialog.EnteredPassword().isEmpty()) {
        // An empty field skips this, so a password given earlier for the account stays.
        FRunPasswords[dialog.SavedAccount()] = dialog.EnteredPassword();
    }
    return true;
}
