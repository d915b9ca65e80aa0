/*
 * Puts the current local time, and the tag if there is one, before a line.
 */
#include "announcer/mail_watch.h"

#include <QTime>

QString StampedLine(const QString& line, const QString& tag) {
    const QString time = QTime::currentTime().toString(CheckTimeFormat);
    return (tag.isEmpty() ? time : time + ' ' + tag) + ": " + line;
}
