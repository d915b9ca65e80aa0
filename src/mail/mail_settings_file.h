// The mail settings file as the user wrote it, for the settings dialog: every value as text,
// uninterpreted, so that a value the reader would reject can still be shown and mended.
// InterpretMailSettings (mail/mail_settings.h) says what the values mean; the keys, their
// groups and their defaults are in mail/mail_settings_keys.h, and the file is read and written
// by its one reader (settings_file/settings_reader.h).
#pragma once

#include "settings_groups/settings_groups.h"

#include <QList>
#include <QString>

class TSettingsReader;

// One server group's values: [pop3], [imap] or a further account's.
struct TServerText {
    QString host;
    QString port;  // empty: the security's standard port
    QString user;
    QString security;  // none, starttls or tls
    QString caFile;
    QString passwordCommand;
    QString auth;     // password or oauth2
    QString mailbox;  // IMAP only
    QString tag;      // up to 3 characters, marking the account's rows and tooltip line
};

// One account's values: its protocol and the group it chooses.
struct TAccountText : TServerText {
    // 1: [watch] protocol and [pop3] or [imap]; 2 and up: [account2] and up.
    int number = FirstMailAccount;
    QString protocol;  // pop3 or imap
    // The first account only: the other server group's values, kept so that a change of
    // protocol can show them and a save keeps them.
    TServerText otherServer;
};

// The first account's values, the [watch] values and the further accounts'.
struct TMailSettingsText : TAccountText {
    QString interval;
    QString enabled;
    QString windowTitle;
    QString onNewMail;
    QString clearWhenRead;
    // In the order of their numbers, which may leave gaps.
    QList<TAccountText> moreAccounts;
};

struct TMailSettingsTextRead {
    TMailSettingsText text;
    // A file that is there but refused (settings_file/settings_file.h): why, naming it; the
    // text is then a fresh file's.
    QString error;
};

// The values a fresh file holds.
TMailSettingsText FreshMailSettingsText();
// A further account's values as a fresh group would hold them.
TAccountText FreshAccountText(int number);

// The accounts the file holds: the first always, then each further group that is there.
QList<int> MailAccountNumbers(const TSettingsReader& file);

// The values in the file read; a key left out has its fresh value. A value QSettings split at
// its commas is shown whole again.
TMailSettingsText MailSettingsTextOf(const TSettingsReader& file);

// A missing file gives the values a fresh file would hold.
TMailSettingsTextRead ReadMailSettingsText(const QString& path);

// Writes the [watch] keys, the chosen group's and the other group's unless it holds only fresh
// values, and the further accounts as [account2] and up in their order (their numbers are not
// looked at, so that one taken out leaves no gap), taking out the groups left over; keeps the
// file's other groups (the display settings'), and refuses a file or folder as the reader does. The
// file and any folder made for it are private to their owner (settings_file/settings_file.h). Empty
// when written; otherwise why not.
QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text);
