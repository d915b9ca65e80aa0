#include "mail/check_mail_command.h"

#include "mail/mail_settings.h"
#include "mail/pop3_client.h"
#include "mail/stored_password.h"

#include <QString>

namespace {

void PrintLine(std::FILE* stream, const QString& text) {
    std::fputs((text + "\n").toLocal8Bit().constData(), stream);
}

}  // namespace

int RunCheckMail(std::FILE* out, std::FILE* err) {
    const TMailSettingsRead read = ReadMailSettings(MailSettingsPath());
    if (!read.settings) {
        PrintLine(err, "ftlcd: " + read.error);
        return CheckMailUnusableSettings;
    }
    const TMailSettings& settings = *read.settings;
    const TStoredPasswordRead password = ReadStoredPassword(settings);
    if (password.status != TStoredPasswordRead::Found) {
        PrintLine(err, "ftlcd: " + password.error);
        return CheckMailFailed;
    }
    const TMailCheckResult result =
        TPop3Client().CheckMailbox(settings.server, {settings.user, password.password});
    if (!result.succeeded()) {
        PrintLine(err, "ftlcd: " + settings.server.host + ":" +
                           QString::number(settings.server.port) + ": " +
                           DescribeFailure(result.failure()));
        return CheckMailFailed;
    }
    PrintLine(out, QString::number(result.count()));
    return CheckMailCounted;
}
