// QSettings' INI rules that would change a value without a word, made into errors that name
// the key: the settings file's reader (settings_reader.h) checks each reader's groups with them.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

// "pop3/host" as the file shows it: "[pop3] host".
QString IniKeyName(const QString& key);
// The group of a key ("pop3" of "pop3/host"); empty for a key before any group.
QString IniKeyGroup(const QString& key);

// The key's name within its group ("host" of "pop3/host"); the whole key before any group.
QString IniKeyInGroup(const QString& key);

// What is wrong when a value in one of groups, not in double quotes, holds a ';', which QSettings
// takes for the start of a comment, or a '"', which it drops; empty when none does. "" in groups
// stands for the keys before any group. content is the file's bytes, as QSettings would read
// them.
QString UnquotedSignProblem(const QByteArray& content, const QStringList& groups);

// What is wrong with key's value when QSettings has split it at its unquoted commas; empty
// when nothing is.
QString SplitValueProblem(const QSettings& ini, const QString& key);
