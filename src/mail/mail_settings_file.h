// The mail settings file as the user wrote it, for the settings dialog: every value as text,
// uninterpreted, so that a value the reader would reject can still be shown and mended.
// InterpretMailSettings (mail/mail_settings.h) says what the values mean; the keys, their
// groups and their defaults are in mail/mail_settings_keys.h, and the file is read and written
// by its one reader (settings_file/settings_reader.h).
#pragma once

#include <QString>

class TSettingsReader;

// One server group's values, [pop3] or [imap].
struct TServerText {
    QString host;
    QString port;  // empty: the security's standard port
    QString user;
    QString security;  // none, starttls or tls
    QString caFile;
    QString passwordCommand;
    QString auth;     // password or oauth2
    QString mailbox;  // [imap] only
};

// The values of the group the protocol chooses, the [watch] values, and the other server
// group's values, kept so that a change of protocol can show them and a save keeps them.
struct TMailSettingsText : TServerText {
    QString protocol;  // pop3 or imap
    QString interval;
    QString enabled;
    QString windowTitle;
    QString onNewMail;
    QString clearWhenRead;
    TServerText otherServer;
};

struct TMailSettingsTextRead {
    TMailSettingsText text;
    // A file that is there but refused (settings_file/settings_file.h): why, naming it; the
    // text is then a fresh file's.
    QString error;
};

// The values a fresh file holds.
TMailSettingsText FreshMailSettingsText();

// The values in the file read; a key left out has its fresh value. A value QSettings split at
// its commas is shown whole again.
TMailSettingsText MailSettingsTextOf(const TSettingsReader& file);

// A missing file gives the values a fresh file would hold.
TMailSettingsTextRead ReadMailSettingsText(const QString& path);

// Writes the [watch] keys, the chosen group's and the other group's unless it holds only fresh
// values, keeping the file's other groups (the display settings'), and refuses a file or
// folder as the reader does. The file and any folder made for it are private to their owner
// (settings_file/settings_file.h). Empty when written; otherwise why not.
QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text);
