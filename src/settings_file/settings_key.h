// A key of the settings file as the reader that owns it describes it: each reader keeps a
// table of its keys, which the one reader of the file (settings_reader.h) reads it by.
#pragma once

#include <QList>
#include <QString>

struct TSettingsKey {
    const char* name;
    // What a fresh file holds, and what the key left out means.
    const char* fallback;
    // What the key takes, for the error about a value it does not ("true or false"); nullptr
    // when it takes any text, or when its reader words the error itself.
    const char* takes;
};

// A group of the file and the keys it may hold.
struct TSettingsGroup {
    QString name;
    QList<TSettingsKey> keys;

    bool holds(const QString& keyName) const;
};

// "pop3/host", as QSettings names the key.
QString SettingsKeyPath(const QString& group, const TSettingsKey& key);
