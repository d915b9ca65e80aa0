// Where the POP3 password is found without asking the user, in this order: the settings'
// password_command, else the desktop keyring. The window asks the user when neither has it.
#pragma once

#include "mail/mail_settings.h"
#include "mail/password_source.h"

#include <QString>

#include <memory>

class TKeyringPasswordReader;
class TPasswordCommand;

// The stored password got in the background, for the client to read while it connects. The
// errors are those of TStoredPasswordRead.
class TStoredPassword final : public TPasswordSource {
  public:
    explicit TStoredPassword(const TMailSettings& settings);
    ~TStoredPassword() override;

    void Start(TDone done) override;

  private:
    const QString FCommand;
    const QString FAccount;
    std::unique_ptr<TPasswordCommand> FCommandRun;
    std::unique_ptr<TKeyringPasswordReader> FKeyringRead;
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

// Waits in a local event loop that takes no user input.
TStoredPasswordRead ReadStoredPassword(const TMailSettings& settings);
