// Where the settings file lives, by the XDG base-directory rule.
#pragma once

#include <QString>

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config: the rule says a relative one
// is invalid and to be ignored.
QString ConfigHome();

// ConfigHome()/ftlcd/ftlcd.conf.
QString SettingsFilePath();
