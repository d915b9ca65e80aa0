// The password source --check-mail uses, with a given password_command, for the suites that run
// a login beside a real command.
#pragma once

#include "mail/stored_password.h"

#include <memory>

inline std::unique_ptr<TPasswordSource> CommandSource(const QString& user, const QString& command) {
    TMailSettings settings;
    settings.server.host = "127.0.0.1";
    settings.user = user;
    settings.passwordCommand = command;
    return std::make_unique<TStoredPassword>(settings);
}
