// The [watch] keys: the window reads enabled at start, before it loads its mail watch; the mail
// settings (mail/mail_settings_keys.h) read them all with the rest.
#pragma once

#include "settings_file/settings_key.h"
#include "settings_groups/settings_groups.h"

#include <QString>

inline constexpr char TrueName[] = "true";
inline constexpr char FalseName[] = "false";
// [watch] protocol's values, which also choose the server group: [pop3] or [imap].
inline constexpr char Pop3Name[] = "pop3";
inline constexpr char ImapName[] = "imap";

// The watch's rhythm, in seconds: a check every so many counted ticks of one second.
inline constexpr int DefaultCheckInterval = 300;
// The interval's fresh value as the file spells it, which must be the default.
inline constexpr char DefaultIntervalText[] = "300";
constexpr int DecimalValue(const char* digits) {
    int value = 0;
    for (; *digits != '\0'; ++digits) value = value * 10 + (*digits - '0');
    return value;
}
static_assert(DecimalValue(DefaultIntervalText) == DefaultCheckInterval);

// The mail client's inbox window, while open, pauses the watch.
inline constexpr char DefaultWatchedWindowTitle[] = "Skrzynka odbiorcza - Outlook Express";

inline constexpr TSettingsKey ProtocolKey = {"protocol", Pop3Name,
                                             QT_TRANSLATE_NOOP("TSettingsKey", "pop3 or imap")};
inline constexpr TSettingsKey IntervalKey = {
    "interval", DefaultIntervalText,
    QT_TRANSLATE_NOOP("TSettingsKey", "a number of seconds, at least 10")};
inline constexpr TSettingsKey EnabledKey = {"enabled", FalseName,
                                            QT_TRANSLATE_NOOP("TSettingsKey", "true or false")};
inline constexpr TSettingsKey WindowTitleKey = {"window_title", DefaultWatchedWindowTitle, nullptr};
// Run on each announcement of new mail; empty: nothing runs.
inline constexpr TSettingsKey OnNewMailKey = {"on_new_mail", "", nullptr};
// Whether a check that finds no unseen message left takes the announcement back, as CLR does.
inline constexpr TSettingsKey ClearWhenReadKey = {
    "clear_when_read", FalseName, QT_TRANSLATE_NOOP("TSettingsKey", "true or false")};

// Whether [watch] enabled switches the watch on when the window starts; the other values are
// looked at only when the watch is switched on. A missing file is not made, and a file that
// cannot be read switches nothing on.
bool EnabledAtStart(const QString& path);
