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

// A missing file gives the values a fresh file would hold.
TMailSettingsText ReadMailSettingsText(const QString& path);

// Writes every key, creating the file and its folder if needed; the file is left readable by
// its owner only. Empty when written; otherwise why not.
QString WriteMailSettingsText(const QString& path, const TMailSettingsText& text);
