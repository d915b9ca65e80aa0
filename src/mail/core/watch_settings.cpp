/*
 * Reads one key of a settings file: only the exact text "true" gives true, while a failed read or
 * parse gives false.
 */
#include "mail/core/watch_settings.h"

#include "settings_file/ini_copy.h"
#include "settings_file/settings_file.h"

bool EnabledAtStart(const QString& path) {
    const TFileRead file = ReadSettingsFile(path);
    if (!file.ok()) return false;
    TIniCopy copy(file.bytes);
    if (!copy.error().isEmpty()) return false;
    const QString key = QString(WatchGroup) + "/" + EnabledKeyName;
    return copy.ini().value(key).toString().trimmed() == TrueName;
}
