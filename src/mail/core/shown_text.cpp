#include "mail/core/shown_text.h"

namespace {

// U+202A-U+202E (embeddings and overrides) and U+2066-U+2069 (isolates): they make text
// read in an order other than the one it arrived in.
bool IsBidiControl(QChar c) {
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

QString ShownText(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || IsBidiControl(c)) c = '?';
    }
    return shown;
}
