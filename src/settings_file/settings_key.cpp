/*
 * Finds a key in a group's table by exact, case-sensitive name, and builds "group/key" paths.
 */
#include "settings_file/settings_key.h"

bool TSettingsGroup::holds(const QString& keyName) const {
    for (const TSettingsKey& key : keys) {
        if (keyName == key.name) return true;
    }
    return false;
}

QString SettingsKeyPath(const QString& group, const TSettingsKey& key) {
    return group + "/" + key.name;
}
