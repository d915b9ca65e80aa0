#include "announcer/announcement.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char MoreThan = '+';

}  // namespace

QByteArray AnnouncementText(qint32 count, int cells) {
    const QByteArray number = QByteArray::number(std::max(count, 0));
    for (const char* prefix : {AnnouncementPrefix, TightAnnouncementPrefix}) {
        QByteArray text = prefix + number;
        if (text.size() <= cells) return text;
    }
    // More than the line can count: the most it can, and a sign that there are more.
    constexpr qsizetype PrefixCells = std::size(TightAnnouncementPrefix) - 1;
    const qsizetype nines = std::max<qsizetype>(cells - PrefixCells - 1, 0);
    return TightAnnouncementPrefix + QByteArray(nines, '9') + MoreThan;
}
