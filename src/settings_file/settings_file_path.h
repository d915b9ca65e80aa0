// Where the settings file lives, by the XDG base-directory rule.
#pragma once

#include <QString>

// $XDG_CONFIG_HOME/ftlcd/ftlcd.conf when XDG_CONFIG_HOME is an absolute path, else
// ~/.config/ftlcd/ftlcd.conf: the rule says a relative one is invalid and to be ignored.
QString SettingsFilePath();
