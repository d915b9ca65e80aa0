/*
 * Builds the path from the environment; an unset XDG_CONFIG_HOME reads as empty, which is not
 * absolute, so ~/.config serves.
 */
#include "settings_file/settings_file_path.h"

#include <QDir>

QString SettingsFilePath() {
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString configHome = QDir::isAbsolutePath(configured) ? QDir::cleanPath(configured)
                                                                : QDir::homePath() + "/.config";
    return configHome + "/ftlcd/ftlcd.conf";
}
