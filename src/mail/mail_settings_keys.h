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
    Watch,   // [watch]
    Server,  // [pop3] and [imap] alike
    Imap,    // [imap] only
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

inline constexpr TMailKey MailKeys[] = {
    {TKeyGroup::Server, {"host", "", nullptr}, nullptr, &TServerText::host},
    {TKeyGroup::Server, {"port", "", "a number from 1 to 65535"}, nullptr, &TServerText::port},
    {TKeyGroup::Server, {"user", "", nullptr}, nullptr, &TServerText::user},
    {TKeyGroup::Server,
     {"security", "none", "none, starttls or tls"},
     nullptr,
     &TServerText::security},
    {TKeyGroup::Server, {"ca_file", "", nullptr}, nullptr, &TServerText::caFile},
    {TKeyGroup::Server, {"password_command", "", nullptr}, nullptr, &TServerText::passwordCommand},
    {TKeyGroup::Server,
     {"auth", PasswordAuthName, "password or oauth2"},
     nullptr,
     &TServerText::auth},
    {TKeyGroup::Imap, {"mailbox", DefaultMailbox, nullptr}, nullptr, &TServerText::mailbox},
    {TKeyGroup::Watch, ProtocolKey, &TMailSettingsText::protocol, nullptr},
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

// Whether the key belongs in group: [pop3] has no mailbox.
inline bool KeyInGroup(const TMailKey& key, const QString& group) {
    switch (key.group) {
        case TKeyGroup::Watch:
            return group == WatchGroup;
        case TKeyGroup::Server:
            return group == Pop3Group || group == ImapGroup;
        case TKeyGroup::Imap:
            return group == ImapGroup;
    }
    return false;
}

// The key of that name, which must be in the table.
const TSettingsKey& MailKeyNamed(const char* name);

// The group's keys as the settings file's reader takes them: [watch], [pop3] or [imap].
TSettingsGroup MailSettingsGroup(const QString& group);
