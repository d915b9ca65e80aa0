// The mail settings file as the user wrote it, for the settings dialog: every value as text,
// uninterpreted, so that a value the reader would reject can still be shown and mended.
// InterpretMailSettings (mail/mail_settings.h) says what the values mean.
#pragma once

#include <QString>

struct TMailSettingsText {
    QString host;
    QString port;  // empty: the security's standard port
    QString user;
    QString security = "none";  // none, starttls or tls
    QString caFile;
    QString passwordCommand;
    QString windowTitle;
};

struct TMailSettingsTextRead {
    TMailSettingsText text;
    // A file that is there but refused (settings_file/settings_file.h): why, naming it; the
    // text is then a fresh file's.
    QString error;
};

// A missing file gives the values a fresh file would hold.
TMailSettingsTextRead ReadMailSettingsText(const QString& path);

// Writes every key, keeping the file's other groups (the display settings'), and refuses a
// file or folder as the reader does. The file and any folder made for it are private to their
// owner (settings_file/settings_file.h). Empty when written; otherwise why not.
QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text);
