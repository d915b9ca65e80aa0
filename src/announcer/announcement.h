// The mail watch's announcement of a message count, made to fit a line of the module.
#pragma once

#include <QByteArray>
#include <QtGlobal>

inline constexpr char AnnouncementPrefix[] = "NOWE MAILE : ";
// The prefix without the spaces around the colon, for a count that would not fit otherwise.
inline constexpr char TightAnnouncementPrefix[] = "NOWE MAILE:";

// "NOWE MAILE : " and the count, in at most cells characters where a count can fit: without
// the spaces around the colon if need be, else the largest run of nines that fits, followed by
// "+". The count is never cut. A negative count, which no check gives, is announced as 0.
QByteArray AnnouncementText(qint32 count, int cells);
