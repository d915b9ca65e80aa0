// The mail settings, kept in an INI file that QSettings reads: the window and --check-mail
// share them. The password itself is never kept here, only the command that prints it.
#pragma once

#include "mail/core/watch_settings.h"
#include "mail/mail_server.h"
#include "mail/mail_settings_file.h"

#include <QString>

#include <optional>

// IMAP's mailbox whose unseen messages are counted.
inline constexpr char DefaultMailbox[] = "INBOX";
inline constexpr int ShortestCheckInterval = 10;

struct TMailSettings {
    // [pop3] or [imap], as [watch] protocol chooses.
    TMailServer server;
    QString user;
    TMailAuth auth = TMailAuth::Password;
    QString mailbox = DefaultMailbox;  // IMAP only
    // Run by /bin/sh -c; the first line it prints is the password (with oauth2, the access
    // token). Empty: the password is looked for in the desktop keyring (mail/stored_password.h).
    QString passwordCommand;
    // [watch]
    QString windowTitle = DefaultWatchedWindowTitle;
    int interval = DefaultCheckInterval;
    bool enabled = false;  // switched on when the window starts
    // Run by /bin/sh -c when new mail is announced (mail/new_mail_action.h); empty: nothing runs.
    QString onNewMail;
    // A check that finds no unseen message left takes the announcement back.
    bool clearWhenRead = false;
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
// are not looked at; any other key that is not a mail setting is reported. The file is read by
// its one reader (settings_file/settings_reader.h), with the groups of mail_settings_keys.h.
TMailSettingsRead ReadMailSettings(const QString& path);

// What the values mean, for a file at settingsPath: a relative CA file is taken from its
// folder, and must be a regular file of bounded size; the error names it and the key.
TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text, const QString& settingsPath);
