// QSettings' INI rules that would change a value without a word, made into errors that name
// the key: every reader of the settings file checks its own groups with them.
#pragma once

#include "settings_file/ini_copy.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

// "pop3/host" as the file shows it: "[pop3] host".
QString IniKeyName(const QString& key);
// The group of a key ("pop3" of "pop3/host"); empty for a key before any group.
QString IniKeyGroup(const QString& key);

// QSettings over bytes (as ReadSettingsFile gave them), or nullptr with error set: when a
// value in one of groups holds an unquoted ';', which QSettings takes for the start of a
// comment, or when the bytes are not INI. "" in groups stands for the keys before any group.
std::unique_ptr<TIniCopy> ParseSettingsIni(const QByteArray& bytes, const QStringList& groups,
                                           QString& error);

// What is wrong with key's value when QSettings has split it at its unquoted commas; empty
// when nothing is.
QString SplitValueProblem(const QSettings& ini, const QString& key);
