// Where the POP3 password is found without asking the user, in this order: the settings'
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

// The stored password got in the background, for the client to read while it connects. The
// errors are those of TStoredPasswordRead. A keyring that has not answered within
// keyringTimeLimit is given up, as one that cannot be reached.
class TStoredPassword final : public TPasswordSource {
  public:
    explicit TStoredPassword(const TMailSettings& settings,
                             std::chrono::milliseconds keyringTimeLimit = KeyringTimeLimit);
    ~TStoredPassword() override;

    void Start(TDone done) override;

  private:
    const QString FCommand;
    // The command's first line: a password for PASS, or an access token.
    const qsizetype FLongestLine;
    const QString FAccount;
    const std::chrono::milliseconds FKeyringTimeLimit;
    std::unique_ptr<TPasswordCommand> FCommandRun;
    std::unique_ptr<TKeyringPasswordReader> FKeyringRead;
    QTimer FKeyringLimit;
};

struct TStoredPasswordRead {
    enum TStatus {
        Found,
        NotStored,  // no command, and the keyring has none or cannot be reached
        Failed,     // the command failed
    } status;
    QString password;  // only with Found
    // With NotStored or Failed: why, for the user; never anything the command printed on
    // standard output.
    QString error;
};

// Waits in a local event loop that takes no user input, at most PasswordCommandTimeLimit or
// KeyringTimeLimit.
TStoredPasswordRead ReadStoredPassword(const TMailSettings& settings);
// What a source of the stored password for these settings read, as ReadStoredPassword tells it.
TStoredPasswordRead StoredPasswordRead(const TMailSettings& settings, const TPasswordRead& read);
