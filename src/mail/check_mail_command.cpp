/*
 * Runs one mailbox check and turns its outcome into an exit status. Unusable settings end it
 * before any check; out receives nothing but the count, as both failures go to err.
 */
#include "mail/check_mail_command.h"

#include "mail/mail_account.h"

#include <QString>

namespace {

void PrintLine(std::FILE* stream, const QString& text) {
    // The converted bytes are a temporary that lives until fputs returns.
    std::fputs((text + "\n").toLocal8Bit().constData(), stream);
}

}  // namespace

int RunCheckMail(std::FILE* out, std::FILE* err) {
    TMailAccount account;
    const TMailSettingsRead read = account.ReadSettings();
    if (!read.settings) {
        PrintLine(err, "ftlcd: " + read.error);
        return CheckMailUnusableSettings;
    }
    const TAccountCheck check = account.Check(*read.settings, std::nullopt);
    if (!check.result.succeeded()) {
        // With no server to name, the prefix is dropped along with its colon.
        const QString server = FailedServer(check);
        PrintLine(err, "ftlcd: " + (server.isEmpty() ? QString() : server + ": ") +
                           DescribeFailure(check.result.failure()));
        return CheckMailFailed;
    }
    PrintLine(out, QString::number(check.result.count()));
    return CheckMailCounted;
}
