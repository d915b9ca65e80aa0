/*
 * Maps the text of mail_details to a bool and back; the two file functions each open a reader of
 * their own, so they work on the file as it is at the call.
 */
#include "display_settings_keys/display_settings_keys.h"

#include "settings_file/settings_reader.h"

#include <QCoreApplication>

std::optional<bool> MailDetailsNamed(const QString& text) {
    const QString name = text.trimmed();
    if (name.isEmpty() || name == SenderSubjectName) return true;
    if (name == CountOnlyName) return false;
    return std::nullopt;
}

bool MailDetailsIn(const QString& path, bool otherwise) {
    TSettingsReader file(path);
    if (!file.Read()) return otherwise;
    const QString text = file.text(DisplayGroup, MailDetailsKey);
    // MailDetailsNamed takes empty text as true, so without this test a left-out key would
    // override otherwise.
    if (text.trimmed().isEmpty()) return otherwise;
    return MailDetailsNamed(text).value_or(otherwise);
}

QString WriteMailDetails(const QString& path, bool details) {
    const QString failed =
        QCoreApplication::translate("DisplaySettings", "%1 cannot be written: %2");
    TSettingsReader file(path);
    // Reading comes before Set and Write: a failed read returns here, with nothing written.
    if (!file.Read()) return failed.arg(path, file.unusable());
    file.Set(DisplayGroup, MailDetailsKey, details ? SenderSubjectName : CountOnlyName);
    if (const QString written = file.Write(); !written.isEmpty()) return failed.arg(path, written);
    return {};
}
