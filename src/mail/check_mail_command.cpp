/*
 * Takes one account from its settings to an exit status: the settings are read, the check runs
 * with them, and its description goes to one of the two streams. Without usable settings it ends
 * before a check starts.
 */
#include "mail/check_mail_command.h"

#include "mail/core/shown_text.h"
#include "mail/mail_account.h"

#include <QString>

namespace {

void PrintLine(std::FILE* stream, const QString& text) {
    std::fputs((text + "\n").toLocal8Bit().constData(), stream);
}

}  // namespace

int RunCheckMail(std::FILE* out, std::FILE* err) {
    TMailAccount account;
    const TMailSettingsRead read = account.ReadSettings();
    if (!read.settings) {
        PrintLine(err, "ftlcd: " + OutsideText(read.error));
        return CheckMailUnusableSettings;
    }
    const TAccountCheck check = account.Check(*read.settings, std::nullopt);
    const QString told = DescribeCheck(check, TCheckReader::Command);
    if (!check.result.succeeded()) {
        PrintLine(err, "ftlcd: " + told);
        return CheckMailFailed;
    }
    PrintLine(out, told);
    return CheckMailCounted;
}
