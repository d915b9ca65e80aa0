// The keys of the mail settings file, each named once with its group, the value a fresh file
// holds (also what a key left out means) and what it takes: the reader, the fresh file and the
// settings dialog's text reader and writer all go by this table. The [watch] keys themselves
// are mail/core/watch_settings.h's, which the window reads at start.
#pragma once

#include "mail/core/watch_settings.h"
#include "mail/mail_settings.h"
#include "mail/mail_settings_file.h"
#include "settings_file/settings_key.h"
#include "settings_groups/settings_groups.h"

#include <QString>

enum class TKeyGroup {
    Watch,     // [watch]
    Protocol,  // [watch] for the first account, each further account's own group
    Server,    // [pop3], [imap] and each further account's group alike
    Imap,      // [imap] and each further account's group
};

struct TMailKey {
    TKeyGroup group;
    TSettingsKey key;
    // Where the key's text is kept: a [watch] key in the settings, a server key in its group's.
    QString TMailSettingsText::*watchField;
    QString TServerText::*serverField;
};

inline constexpr char PasswordAuthName[] = "password";
inline constexpr char OAuth2Name[] = "oauth2";
// How many characters an account's tag may have: it marks the account's rows on the module.
inline constexpr int LongestAccountTag = 3;

inline constexpr TMailKey MailKeys[] = {
    {TKeyGroup::Server, {"host", "", nullptr}, nullptr, &TServerText::host},
    {TKeyGroup::Server,
     {"port", "", QT_TRANSLATE_NOOP("TSettingsKey", "a number from 1 to 65535")},
     nullptr,
     &TServerText::port},
    {TKeyGroup::Server, {"user", "", nullptr}, nullptr, &TServerText::user},
    {TKeyGroup::Server,
     {"security", "none", QT_TRANSLATE_NOOP("TSettingsKey", "none, starttls or tls")},
     nullptr,
     &TServerText::security},
    {TKeyGroup::Server, {"ca_file", "", nullptr}, nullptr, &TServerText::caFile},
    {TKeyGroup::Server, {"password_command", "", nullptr}, nullptr, &TServerText::passwordCommand},
    {TKeyGroup::Server,
     {"auth", PasswordAuthName, QT_TRANSLATE_NOOP("TSettingsKey", "password or oauth2")},
     nullptr,
     &TServerText::auth},
    {TKeyGroup::Imap, {"mailbox", DefaultMailbox, nullptr}, nullptr, &TServerText::mailbox},
    {TKeyGroup::Server,
     {"tag", "", QT_TRANSLATE_NOOP("TSettingsKey", "up to 3 characters")},
     nullptr,
     &TServerText::tag},
    {TKeyGroup::Protocol, ProtocolKey, &TMailSettingsText::protocol, nullptr},
    {TKeyGroup::Watch, IntervalKey, &TMailSettingsText::interval, nullptr},
    {TKeyGroup::Watch, EnabledKey, &TMailSettingsText::enabled, nullptr},
    {TKeyGroup::Watch, WindowTitleKey, &TMailSettingsText::windowTitle, nullptr},
    {TKeyGroup::Watch, OnNewMailKey, &TMailSettingsText::onNewMail, nullptr},
    {TKeyGroup::Watch, ClearWhenReadKey, &TMailSettingsText::clearWhenRead, nullptr},
};

// The group a server's keys are in: [pop3] or [imap], as the protocol's name says.
inline const char* ServerGroup(const QString& protocolName) {
    return protocolName == ImapName ? ImapGroup : Pop3Group;
}

// The group of a further account, number 2 up to MaxMailAccounts: "account2".
QString AccountGroup(int number);
// Whether group is one of the further accounts' groups.
bool IsAccountGroup(const QString& group);

// Whether the key belongs in group: [pop3] has no mailbox; a further account's group has the
// keys of both server groups and its own protocol.
inline bool KeyInGroup(const TMailKey& key, const QString& group) {
    switch (key.group) {
        case TKeyGroup::Watch:
            return group == WatchGroup;
        case TKeyGroup::Protocol:
            return group == WatchGroup || IsAccountGroup(group);
        case TKeyGroup::Server:
            return group == Pop3Group || group == ImapGroup || IsAccountGroup(group);
        case TKeyGroup::Imap:
            return group == ImapGroup || IsAccountGroup(group);
    }
    return false;
}

// The key of that name, which must be in the table.
const TSettingsKey& MailKeyNamed(const char* name);

// The group's keys as the settings file's reader takes them: [watch], [pop3], [imap] or a
// further account's.
TSettingsGroup MailSettingsGroup(const QString& group);
