#include "gui/mail_watch/account_window_watch.h"

#include "gui/mail_watch/mail_switch_on.h"

bool TAccountWindowWatch::SwitchOn(QWidget* window) {
    return FWatch.WhileLent([&] { return SwitchAccountsOn(window); });
}

bool TAccountWindowWatch::SwitchAccountsOn(QWidget* window) {
    // A change saved in the settings dialog may add or take out accounts: all are read again.
    for (bool again = true; again;) {
        again = false;
        const QList<int> numbers = ReadMailAccountNumbers(FWatch.Account.SettingsPath());
        FWatch.KeepAccounts(numbers);
        // By number: the settings dialog may add to the accounts.
        for (const int number : numbers) {
            const TSwitchedOn switched = SwitchAccountOn(window, FWatch.Numbered(number),
                                                         numbers.size() > 1, FWatch.ByNumber());
            if (switched == TSwitchedOn::Cancelled) return false;
            if (switched == TSwitchedOn::SettingsSaved) {
                again = true;
                break;
            }
        }
    }
    return true;
}

bool TAccountWindowWatch::EditSettings(QWidget* window) {
    return FWatch.WhileLent([&] { return EditMailSettings(window, FWatch.ByNumber()); });
}
