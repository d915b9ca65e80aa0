#include "mail/first_line.h"

#include <algorithm>

void TFirstLine::Append(QByteArrayView bytes) {
    if (FEnded) return;
    const qsizetype lineFeed = bytes.indexOf('\n');
    FEnded = lineFeed >= 0;
    // Room for the limit, a CR and one octet more, which tells a line too long.
    const qsizetype room = FLimit + 2 - FKept.size();
    FKept += bytes.first(std::min(FEnded ? lineFeed : bytes.size(), room));
}

QByteArray TFirstLine::Line() const {
    const QByteArray line = FKept.endsWith('\r') ? FKept.chopped(1) : FKept;
    return line.first(std::min(line.size(), FLimit + 1));
}
