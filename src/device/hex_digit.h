// Hexadecimal digits, as the capture's data and ftlcd-send's --hex spell bytes.
#pragma once

#include <QChar>

inline bool IsHexDigit(QChar c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
