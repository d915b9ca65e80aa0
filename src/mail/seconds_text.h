// A time limit as the errors name it, e.g. "2 s" or "0.25 s".
#pragma once

#include <QCoreApplication>
#include <QString>

#include <chrono>

inline QString SecondsText(std::chrono::milliseconds duration) {
    return QCoreApplication::translate("SecondsText", "%1 s")
        .arg(QString::number(std::chrono::duration<double>(duration).count()));
}
