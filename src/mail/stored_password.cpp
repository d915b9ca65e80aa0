#include "mail/stored_password.h"

#include "keyring/keyring.h"
#include "mail/password_command.h"

TStoredPasswordRead ReadStoredPassword(const TMailSettings& settings) {
    if (!settings.passwordCommand.isEmpty()) {
        const TPasswordRead read = RunPasswordCommand(settings.passwordCommand);
        if (!read.error.isEmpty()) {
            return {TStoredPasswordRead::Failed, {}, "password_command " + read.error};
        }
        return {TStoredPasswordRead::Found, read.password, {}};
    }
    const QString account = KeyringAccount(settings.user, settings.server.host);
    const TKeyringRead read = ReadKeyringPassword(account);
    switch (read.status) {
        case TKeyringStatus::Found:
            return {TStoredPasswordRead::Found, read.password, {}};
        case TKeyringStatus::NotStored:
            return {TStoredPasswordRead::NotStored,
                    {},
                    "no password_command, and the keyring holds no password for " + account};
        case TKeyringStatus::Unavailable:
            break;
    }
    return {TStoredPasswordRead::NotStored, {}, "no password_command, and " + read.error};
}
