// Where the POP3 password is found without asking the user, in this order: the settings'
// password_command, else the desktop keyring. The window asks the user when neither has it.
#pragma once

#include "mail/mail_settings.h"

#include <QString>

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

TStoredPasswordRead ReadStoredPassword(const TMailSettings& settings);
