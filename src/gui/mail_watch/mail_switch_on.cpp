/*
 * Takes an account through its checks in order and stops at the first that fails: unusable
 * settings or a failed password lookup lead to the settings dialog, while a password that is
 * merely not stored leads to the prompt. The same dialog also serves a user who opens it without a
 * check.
 */
#include "gui/mail_watch/mail_switch_on.h"

#include "gui/mail_watch/mail_settings_dialog.h"
#include "gui/mail_watch/password_prompt.h"

namespace {

// True when the user saved.
bool RunSettingsDialog(QWidget* window, const TAccountsByNumber& accounts, const QString& reason) {
    TMailSettingsDialog dialog(accounts, reason, window);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

TSwitchedOn SwitchAccountOn(QWidget* window, TMailAccount& account, bool named,
                            const TAccountsByNumber& accounts) {
    const auto edited = [&](const QString& reason) {
        return RunSettingsDialog(window, accounts, reason) ? TSwitchedOn::SettingsSaved
                                                           : TSwitchedOn::Cancelled;
    };
    const TMailSettingsRead read = account.ReadSettings();
    if (!read.settings) return edited(read.error);
    const TMailSettings& settings = *read.settings;
    const TPasswordRead stored = account.FindPassword(settings);
    if (stored.status == TPasswordStatus::Failed) return edited(stored.error);
    // A missing password does not open the settings: it is asked for and handed to the account, so
    // the result can still be Ready.
    if (stored.status == TPasswordStatus::NotStored) {
        const std::optional<QString> given =
            AskPassword(window, settings, named ? AccountTag(settings) : QString());
        if (!given) return TSwitchedOn::Cancelled;
        account.GivePassword(settings, *given);
    }
    return TSwitchedOn::Ready;
}

bool EditMailSettings(QWidget* window, const TAccountsByNumber& accounts) {
    return RunSettingsDialog(window, accounts, {});
}
