// Whether a process that was killed has ended: SIGKILL takes it as it next runs, a moment after
// the kill, so the check waits for that moment.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <chrono>

namespace support {

// A zombie has ended; only its parent has not looked yet.
inline bool Runs(qint64 pid) {
    QFile stat("/proc/" + QString::number(pid) + "/stat");
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray fields = stat.readAll();
    // The state follows the name in parentheses, which may hold anything.
    const qsizetype nameEnd = fields.lastIndexOf(')');
    return nameEnd >= 0 && fields.mid(nameEnd + 2, 1) != "Z";
}

inline bool Ended(qint64 pid) {
    const QDeadlineTimer deadline(std::chrono::seconds(5));
    while (Runs(pid)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

}  // namespace support
