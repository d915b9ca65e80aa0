// The XDG autostart entry that starts ftlcd, hidden in the tray, when the user logs in:
// autostart/ftlcd.desktop in the folder that holds ftlcd's own settings folder
// ($XDG_CONFIG_HOME, by default ~/.config).
#pragma once

#include <QString>

// The entry's path for the settings file at settingsPath.
QString AutostartEntryPath(const QString& settingsPath);

// Whether the entry is there.
bool AutostartEntryExists(const QString& settingsPath);

// Writes the entry in one step (on = true) or removes it; empty when done, else why not.
// It starts "ftlcd" when PATH finds this very program, else this program by its absolute path.
QString SetAutostartEntry(const QString& settingsPath, bool on);
