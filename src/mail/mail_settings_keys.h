// The keys of the mail settings file, each named once with its group, the value a fresh file
// holds (also what a key left out means) and what it takes: the reader, the fresh file and the
// settings dialog's text reader and writer all go by this table.
#pragma once

#include "mail/mail_settings.h"
#include "mail/mail_settings_file.h"

#include <QString>

enum class TKeyGroup {
    Watch,   // [watch]
    Server,  // [pop3] and [imap] alike
    Imap,    // [imap] only
};

struct TMailKey {
    TKeyGroup group;
    const char* name;
    const char* fallback;
    // For the error about a value the key does not take; nullptr when it takes any text.
    const char* takes;
    // Where the key's text is kept: a [watch] key in the settings, a server key in its group's.
    QString TMailSettingsText::*watchField;
    QString TServerText::*serverField;
};

inline constexpr char Pop3Group[] = "pop3";
inline constexpr char ImapGroup[] = "imap";

inline constexpr char Pop3Name[] = "pop3";
inline constexpr char ImapName[] = "imap";
inline constexpr char PasswordAuthName[] = "password";
inline constexpr char OAuth2Name[] = "oauth2";

// The interval's fresh value as the file spells it, which must be the default.
inline constexpr char DefaultIntervalText[] = "300";
constexpr int DecimalValue(const char* digits) {
    int value = 0;
    for (; *digits != '\0'; ++digits) value = value * 10 + (*digits - '0');
    return value;
}
static_assert(DecimalValue(DefaultIntervalText) == DefaultCheckInterval);

inline constexpr TMailKey MailKeys[] = {
    {TKeyGroup::Server, "host", "", nullptr, nullptr, &TServerText::host},
    {TKeyGroup::Server, "port", "", "a number from 1 to 65535", nullptr, &TServerText::port},
    {TKeyGroup::Server, "user", "", nullptr, nullptr, &TServerText::user},
    {TKeyGroup::Server, "security", "none", "none, starttls or tls", nullptr,
     &TServerText::security},
    {TKeyGroup::Server, "ca_file", "", nullptr, nullptr, &TServerText::caFile},
    {TKeyGroup::Server, "password_command", "", nullptr, nullptr, &TServerText::passwordCommand},
    {TKeyGroup::Server, "auth", "password", "password or oauth2", nullptr, &TServerText::auth},
    {TKeyGroup::Imap, "mailbox", DefaultMailbox, nullptr, nullptr, &TServerText::mailbox},
    {TKeyGroup::Watch, "protocol", "pop3", "pop3 or imap", &TMailSettingsText::protocol, nullptr},
    {TKeyGroup::Watch, "interval", DefaultIntervalText, "a number of seconds, at least 10",
     &TMailSettingsText::interval, nullptr},
    {TKeyGroup::Watch, EnabledKeyName, FalseName, "true or false", &TMailSettingsText::enabled,
     nullptr},
    {TKeyGroup::Watch, "window_title", DefaultWatchedWindowTitle, nullptr,
     &TMailSettingsText::windowTitle, nullptr},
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

// "pop3/host", as QSettings names it.
inline QString KeyPath(const QString& group, const TMailKey& key) {
    return group + "/" + key.name;
}

// The key of that name, which must be in the table.
const TMailKey& MailKeyNamed(const char* name);
