// Whether a text would end a command line early and start another one.
#pragma once

#include <QString>

inline bool BreaksLine(const QString& text) {
    return text.contains('\r') || text.contains('\n') || text.contains(QChar(0));
}
