// The mail settings, kept in an INI file that QSettings reads: the window and --check-mail
// share them. The password itself is never kept here, only the command that prints it.
#pragma once

#include "mail/mail_settings_file.h"
#include "mail/pop3_server.h"

#include <QString>

#include <optional>

// The mail client's inbox window, while open, pauses the watch.
inline constexpr char DefaultWatchedWindowTitle[] = "Skrzynka odbiorcza - Outlook Express";

struct TMailSettings {
    TPop3Server server;
    QString user;
    // Run by /bin/sh -c; the first line it prints is the password. Empty: the password is
    // looked for in the desktop keyring (mail/stored_password.h).
    QString passwordCommand;
    QString windowTitle = DefaultWatchedWindowTitle;
};

struct TMailSettingsRead {
    std::optional<TMailSettings> settings;
    // Without settings: what is wrong, naming the file and the key.
    QString error;
};

// The mail settings of the settings file at path (settings_file/settings_file_path.h names it).
// A file that others can write, or that is not a regular file of a settings file's size, is
// refused (settings_file/settings_file.h). A missing file is created, readable by its owner
// only, with every key and no values, for the user to fill in; reading it then fails on the
// first key that must be set. The groups [device] and [display] are the display settings' and
// are not looked at; any other key that is not a mail setting is reported.
TMailSettingsRead ReadMailSettings(const QString& path);

// What the values mean, for a file at settingsPath: a relative CA file is taken from its
// folder, and must be a regular file of bounded size; the error names it and the key.
TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text, const QString& settingsPath);
