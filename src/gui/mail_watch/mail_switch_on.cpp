#include "gui/mail_watch/mail_switch_on.h"

#include "gui/mail_watch/mail_settings_dialog.h"
#include "gui/mail_watch/password_prompt.h"

namespace {

// True when the user saved.
bool RunSettingsDialog(QWidget* window, TMailAccount& account, const QString& reason) {
    TMailSettingsDialog dialog(account, reason, window);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool SwitchMailOn(QWidget* window, TMailAccount& account) {
    for (;;) {
        const TMailSettingsRead read = account.ReadSettings();
        if (!read.settings) {
            if (!RunSettingsDialog(window, account, read.error)) return false;
            continue;
        }
        const TMailSettings& settings = *read.settings;
        const TPasswordRead stored = account.FindPassword(settings);
        if (stored.status == TPasswordStatus::Failed) {
            if (!RunSettingsDialog(window, account, stored.error)) return false;
            continue;
        }
        if (stored.status == TPasswordStatus::NotStored) {
            const std::optional<QString> given = AskPassword(window, settings);
            if (!given) return false;
            account.GivePassword(settings, *given);
        }
        return true;
    }
}

bool EditMailSettings(QWidget* window, TMailAccount& account) {
    return RunSettingsDialog(window, account, {});
}
