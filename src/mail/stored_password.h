// Where the secret is found without asking the user, in this order: the settings'
// password_command, else the desktop keyring. The window asks the user when neither has it.
#pragma once

#include "mail/mail_settings.h"
#include "mail/password_command.h"
#include "mail/password_source.h"

#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>

// A keyring that never answers would hold the reader for two D-Bus time-outs (about 50 s): it
// gets as long as a password command, so reading the password takes at most that, whichever
// source has it.
inline constexpr std::chrono::milliseconds KeyringTimeLimit = PasswordCommandTimeLimit;

class TKeyringPasswordReader;

// The keyring entry of the settings' login, e.g. "jan@poczta.example.org": the one name of the
// account's password, also how the password prompt names the account.
QString KeyringEntry(const TMailSettings& settings);

// The stored secret got in the background, for the client to read while it connects. A failed
// command is Failed, "password_command " and its reason. No command and a keyring that holds
// none, cannot be reached or has not answered within keyringTimeLimit (it is given up then) is
// NotStored; where the user has to set something up (no keyring to read, or an access token
// with no token helper), the reason says what before the keyring's own words.
class TStoredPassword final : public TPasswordSource {
  public:
    explicit TStoredPassword(const TMailSettings& settings,
                             std::chrono::milliseconds keyringTimeLimit = KeyringTimeLimit);
    ~TStoredPassword() override;

    void Start(TDone done) override;

  private:
    const QString FCommand;
    const TMailAuth FAuth;
    // The command's first line: the longest secret the login takes.
    const qsizetype FLongestLine;
    const QString FEntry;
    const std::chrono::milliseconds FKeyringTimeLimit;
    std::unique_ptr<TPasswordCommand> FCommandRun;
    std::unique_ptr<TKeyringPasswordReader> FKeyringRead;
    QTimer FKeyringLimit;
};
