/*
 * Reads whether the watch starts enabled: only "true", blanks around it aside, counts.
 */
#include "mail/core/watch_settings.h"

#include "settings_file/settings_reader.h"

bool EnabledAtStart(const QString& path) {
    TSettingsReader file(path);
    return file.Read() && file.text(WatchGroup, EnabledKey).trimmed() == TrueName;
}
