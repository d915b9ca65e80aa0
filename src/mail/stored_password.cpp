/*
 * Gets the login secret from one of two sources: the configured command if there is one, else the
 * keyring, under a time limit. The command's failure is passed on and does not lead to the
 * keyring. The keyring path ends in a password or in NotStored with advice on what to set up, and
 * its timer and its reader each cancel the other so that only one of them answers.
 */
#include "mail/stored_password.h"

#include "keyring/keyring.h"
#include "mail/core/shown_text.h"
#include "mail/seconds_text.h"
#include "mail/secret_limits.h"

#include <QCoreApplication>

namespace {

// Why no stored secret was found, the keyring's outcome last; first what to set up, for a token
// (which only a helper gives) or where there is no keyring to read.
QString NothingStored(TMailAuth auth, bool keyringReached, const QString& outcome) {
    // Tested first, so for a token keyringReached makes no difference: the advice is a helper
    // either way.
    if (auth == TMailAuth::OAuth2) {
        return QCoreApplication::translate(
                   "TStoredPassword",
                   "no password_command: set it to a token helper such as pizauth or oama "
                   "(%1 lists examples under OAuth2); %2")
            .arg(QStringLiteral(FTLCD_INSTALLED_WINDOW_GUIDE), outcome);
    }
    if (!keyringReached) {
        return QCoreApplication::translate(
                   "TStoredPassword",
                   "no password_command, and no keyring to read: set password_command in "
                   "ftlcd.conf, or use a desktop keyring (e.g. GNOME Keyring or KWallet); %1")
            .arg(outcome);
    }
    return QCoreApplication::translate("TStoredPassword", "no password_command, and %1")
        .arg(outcome);
}

}  // namespace

// Port and protocol are not part of the entry, so settings that share user and host share one
// stored password.
QString KeyringEntry(const TMailSettings& settings) {
    return KeyringAccount(settings.user, settings.server.host);
}

TStoredPassword::TStoredPassword(const TMailSettings& settings,
                                 std::chrono::milliseconds keyringTimeLimit)
    : FCommand(settings.passwordCommand),
      FAuth(settings.auth),
      FLongestLine(MaxSecretLength(settings.server.protocol, settings.auth)),
      FEntry(KeyringEntry(settings)),
      FKeyringTimeLimit(keyringTimeLimit) {
    FKeyringLimit.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, which is 100 ms on a limit of 2 s.
    FKeyringLimit.setTimerType(Qt::PreciseTimer);
}

TStoredPassword::~TStoredPassword() = default;

void TStoredPassword::Start(TDone done) {
    if (!FCommand.isEmpty()) {
        FCommandRun =
            std::make_unique<TPasswordCommand>(FCommand, PasswordCommandTimeLimit, FLongestLine);
        // done may be moved away here because this branch returns before the keyring path uses it.
        FCommandRun->Start([done = std::move(done)](const TPasswordRead& read) {
            done(read.found() ? read
                              : TPasswordRead::Failed(QCoreApplication::translate(
                                                          "TStoredPassword", "password_command %1")
                                                          .arg(read.error)));
        });
        return;
    }
    // At the limit the read is given up as a check gives up its password source: the reader
    // goes, and its job ends unheard.
    QObject::connect(&FKeyringLimit, &QTimer::timeout, &FKeyringLimit, [this, done] {
        // The reader goes before done is called, so it cannot answer as well. For a password and a
        // limit of 2 s the error reads "no password_command, and the keyring gave no answer within
        // 2 s".
        FKeyringRead.reset();
        done(TPasswordRead::NotStored(NothingStored(
            FAuth, true,
            QCoreApplication::translate("TStoredPassword", "the keyring gave no answer within %1")
                .arg(SecondsText(FKeyringTimeLimit)))));
    });
    FKeyringLimit.start(FKeyringTimeLimit);
    // The timeout handler above took a copy of done, so the original can be moved only now. The
    // timer is already running, so even a very quick answer finds it to stop.
    FKeyringRead = std::make_unique<TKeyringPasswordReader>(FEntry, [this, done = std::move(done)](
                                                                        const TKeyringRead& read) {
        // Stopped before done is called, or the timeout could report a second result.
        FKeyringLimit.stop();
        switch (read.status) {
            case TKeyringStatus::Found:
                done(TPasswordRead::Found(read.password, TPasswordOrigin::Keyring));
                return;
            case TKeyringStatus::NotStored:
                done(TPasswordRead::NotStored(
                    NothingStored(FAuth, true,
                                  QCoreApplication::translate(
                                      "TStoredPassword", "the keyring holds no password for %1")
                                      .arg(ShownText(FEntry)))));
                return;
            case TKeyringStatus::Unavailable:
                // The keyring's own words, cleaned where they enter the mail layer.
                done(TPasswordRead::NotStored(NothingStored(FAuth, false, ShownText(read.error))));
                return;
        }
    });
}
