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
    if (!check.result.succeeded()) {
        // Cut one by one, so that a long host name leaves the cause in sight.
        const QString server = OutsideText(FailedServer(check));
        PrintLine(err, "ftlcd: " + (server.isEmpty() ? QString() : server + ": ") +
                           OutsideText(DescribeFailure(check.result.failure())));
        return CheckMailFailed;
    }
    PrintLine(out, QString::number(check.result.count()));
    return CheckMailCounted;
}
