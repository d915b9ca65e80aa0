// Qt strings and mail steps in GoogleTest's failure messages as text, not as arrays of bytes.
#pragma once

#include "mail/mail_check_result.h"

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* stream) {
    *stream << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* stream) {
    *stream << '"' << bytes.toStdString() << '"';
}

inline void PrintTo(const TMailStep& step, std::ostream* stream) {
    *stream << StepName(step).toStdString();
}
