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
    // Which account: 1, [watch] protocol's [pop3] or [imap]; 2 and up, [account2] and up.
    int account = FirstMailAccount;
    // Up to 3 characters marking the account's rows and tooltip line, cleaned; may be empty.
    QString tag;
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
// first key that must be set. The groups [device], [display] and [wiring] are the display
// settings' and are not looked at; any other key that is not a mail setting is reported. The
// file is read by its one reader (settings_file/settings_reader.h), with the groups of
// mail_settings_keys.h.
// account: which of the file's accounts (MailAccountNumbers); a problem in any group's keys is
// told for each, one in another account's values only for that account.
TMailSettingsRead ReadMailSettings(const QString& path, int account = FirstMailAccount);
// The accounts the file at path holds, the first always; only the first when it cannot be read,
// so that its check tells why.
QList<int> ReadMailAccountNumbers(const QString& path);

// What the account's values mean, with text's [watch] values, for a file at settingsPath: a
// relative CA file is taken from its folder, and must be a regular file of bounded size; the
// error names it and the key.
TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text, const TAccountText& account,
                                        const QString& settingsPath);
// The first account's.
TMailSettingsRead InterpretMailSettings(const TMailSettingsText& text, const QString& settingsPath);

// The tag marking the account's rows, tooltip line and password prompt: the one set, else its
// number.
QString AccountTag(const TMailSettings& settings);
