#include "settings_file/settings_file_path.h"

#include <QDir>

QString ConfigHome() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configured)) return QDir::cleanPath(configured);
    return QDir::homePath() + "/.config";
}

QString SettingsFilePath() {
    return ConfigHome() + "/ftlcd/ftlcd.conf";
}
