// The [watch] keys the window reads at start, before it loads its mail watch: the mail settings
// (mail/mail_settings.h) read them with the rest.
#pragma once

#include <QString>

inline constexpr char WatchGroup[] = "watch";
inline constexpr char EnabledKeyName[] = "enabled";
inline constexpr char TrueName[] = "true";
inline constexpr char FalseName[] = "false";

// The watch's rhythm, in seconds: a check every so many counted ticks of one second.
inline constexpr int DefaultCheckInterval = 300;

// Whether [watch] enabled switches the watch on when the window starts; the other values are
// looked at only when the watch is switched on. A missing file is not made, and a file that
// cannot be read switches nothing on.
bool EnabledAtStart(const QString& path);
