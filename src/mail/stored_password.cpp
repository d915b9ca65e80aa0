#include "mail/stored_password.h"

#include "keyring/keyring.h"
#include "mail/password_command.h"

TStoredPassword::TStoredPassword(const TMailSettings& settings)
    : FCommand(settings.passwordCommand),
      FAccount(KeyringAccount(settings.user, settings.server.host)) {}

TStoredPassword::~TStoredPassword() = default;

void TStoredPassword::Start(TDone done) {
    if (!FCommand.isEmpty()) {
        FCommandRun = std::make_unique<TPasswordCommand>(FCommand);
        FCommandRun->Start([done = std::move(done)](const TPasswordRead& read) {
            done(read.error.isEmpty() ? read : TPasswordRead{{}, "password_command " + read.error});
        });
        return;
    }
    FKeyringRead = std::make_unique<TKeyringPasswordReader>(
        FAccount, [this, done = std::move(done)](const TKeyringRead& read) {
            switch (read.status) {
                case TKeyringStatus::Found:
                    done({read.password, {}});
                    return;
                case TKeyringStatus::NotStored:
                    done(
                        {{},
                         "no password_command, and the keyring holds no password for " + FAccount});
                    return;
                case TKeyringStatus::Unavailable:
                    done({{}, "no password_command, and " + read.error});
                    return;
            }
        });
}

TStoredPasswordRead ReadStoredPassword(const TMailSettings& settings) {
    TStoredPassword source(settings);
    const TPasswordRead read = WaitForPassword(source);
    if (read.error.isEmpty()) return {TStoredPasswordRead::Found, read.password, {}};
    // Only a command fails; without one the keyring holds none or cannot be reached.
    return {settings.passwordCommand.isEmpty() ? TStoredPasswordRead::NotStored
                                               : TStoredPasswordRead::Failed,
            {},
            read.error};
}
