#include "mail/check_mail_command.h"

#include "mail/mail_settings.h"
#include "mail/pop3_client.h"
#include "mail/stored_password.h"
#include "settings_file/settings_file_path.h"

#include <QString>

#include <memory>

namespace {

void PrintLine(std::FILE* stream, const QString& text) {
    std::fputs((text + "\n").toLocal8Bit().constData(), stream);
}

}  // namespace

int RunCheckMail(std::FILE* out, std::FILE* err) {
    const TMailSettingsRead read = ReadMailSettings(SettingsFilePath());
    if (!read.settings) {
        PrintLine(err, "ftlcd: " + read.error);
        return CheckMailUnusableSettings;
    }
    const TMailSettings& settings = *read.settings;
    // The password is read while the client connects.
    const TMailCheckResult result = TPop3Client().CheckMailbox(
        settings.server, settings.user, std::make_unique<TStoredPassword>(settings));
    if (!result.succeeded()) {
        const TMailFailure& failure = result.failure();
        // The password's own failure is not the server's, so the server is not named.
        const QString server =
            failure.cause == TMailFailureCause::PasswordUnavailable
                ? QString()
                : settings.server.host + ":" + QString::number(settings.server.port) + ": ";
        PrintLine(err, "ftlcd: " + server + DescribeFailure(failure));
        return CheckMailFailed;
    }
    PrintLine(out, QString::number(result.count()));
    return CheckMailCounted;
}
