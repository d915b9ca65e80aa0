// The POP3 password, printed by a command of the user's, as msmtp's passwordeval does: the
// password stays in the user's keyring or password store instead of a settings file.
#pragma once

#include <QString>

#include <chrono>

inline constexpr std::chrono::milliseconds PasswordCommandTimeLimit = std::chrono::seconds(10);

struct TPasswordRead {
    QString password;
    // Empty when the password was read; otherwise why not, without anything the command printed
    // on standard output.
    QString error;
};

// Runs command with /bin/sh -c and takes the first line of its standard output (without the
// line end). Waits in a local event loop that takes no user input, at most timeLimit.
TPasswordRead RunPasswordCommand(const QString& command,
                                 std::chrono::milliseconds timeLimit = PasswordCommandTimeLimit);
