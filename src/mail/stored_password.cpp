/*
 * Gets the stored password from one source per run: the settings' command when one is set, else
 * the keyring under a time limit. Start answers through its callback with a password or an error,
 * and a failing command does not fall back to the keyring. ReadStoredPassword waits for the same
 * source to answer, and StoredPasswordRead turns what was read into a status.
 */
#include "mail/stored_password.h"

#include "keyring/keyring.h"
#include "mail/sasl.h"
#include "mail/seconds_text.h"

namespace {

// Begins the keyring errors, since the keyring is asked only when no command is set.
const char NoCommand[] = "no password_command, and ";

}  // namespace

TStoredPassword::TStoredPassword(const TMailSettings& settings,
                                 std::chrono::milliseconds keyringTimeLimit)
    : FCommand(settings.passwordCommand),
      FLongestLine(settings.auth == TMailAuth::OAuth2 ? MaxAccessTokenLength : MaxPasswordLength),
      FAccount(KeyringAccount(settings.user, settings.server.host)),
      FKeyringTimeLimit(keyringTimeLimit) {
    FKeyringLimit.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, while the error names the limit as exact.
    FKeyringLimit.setTimerType(Qt::PreciseTimer);
}

TStoredPassword::~TStoredPassword() = default;

void TStoredPassword::Start(TDone done) {
    if (!FCommand.isEmpty()) {
        FCommandRun =
            std::make_unique<TPasswordCommand>(FCommand, PasswordCommandTimeLimit, FLongestLine);
        FCommandRun->Start([done = std::move(done)](const TPasswordRead& read) {
            done(read.error.isEmpty() ? read : TPasswordRead{{}, "password_command " + read.error});
        });
        return;
    }
    // At the limit the read is given up as a check gives up its password source: the reader
    // goes, and its job ends unheard.
    QObject::connect(&FKeyringLimit, &QTimer::timeout, &FKeyringLimit, [this, done] {
        FKeyringRead.reset();
        done({{},
              NoCommand + ("the keyring gave no answer within " + SecondsText(FKeyringTimeLimit))});
    });
    // Started before the reader is made, so even an answer that came at once would find a running
    // timer to stop.
    FKeyringLimit.start(FKeyringTimeLimit);
    FKeyringRead = std::make_unique<TKeyringPasswordReader>(
        FAccount, [this, done = std::move(done)](const TKeyringRead& read) {
            // Stopped before done is called, so the timeout cannot report a second result for the
            // same read.
            FKeyringLimit.stop();
            switch (read.status) {
                case TKeyringStatus::Found:
                    done({read.password, {}});
                    return;
                case TKeyringStatus::NotStored:
                    done({{}, NoCommand + ("the keyring holds no password for " + FAccount)});
                    return;
                case TKeyringStatus::Unavailable:
                    done({{}, NoCommand + read.error});
                    return;
            }
        });
}

TStoredPasswordRead ReadStoredPassword(const TMailSettings& settings) {
    TStoredPassword source(settings);
    return StoredPasswordRead(settings, WaitForPassword(source));
}

TStoredPasswordRead StoredPasswordRead(const TMailSettings& settings, const TPasswordRead& read) {
    // The empty error marks success, not the password: an empty password without an error still
    // counts as Found.
    if (read.error.isEmpty()) return {TStoredPasswordRead::Found, read.password, {}};
    // Only a command fails; without one the keyring holds none or cannot be reached.
    return {settings.passwordCommand.isEmpty() ? TStoredPasswordRead::NotStored
                                               : TStoredPasswordRead::Failed,
            {},
            read.error};
}
