#include "mail/core/shown_text.h"

namespace {

constexpr QChar Ellipsis = u'…';

// The characters with the Bidi_Control property: U+202A-U+202E (embeddings and overrides),
// U+2066-U+2069 (isolates) and the marks U+200E, U+200F and U+061C. They make text read in an
// order other than the one it arrived in.
bool IsBidiControl(QChar c) {
    const char16_t code = c.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x200E || code == 0x200F || code == 0x061C;
}

}  // namespace

QString ShownText(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || IsBidiControl(c)) c = '?';
    }
    return shown;
}

QString OutsideText(const QString& text) {
    QString shown = text;
    if (shown.size() <= OutsideTextLimit) return shown;
    shown.truncate(OutsideTextLimit - 1);
    // Never half of a surrogate pair.
    if (shown.back().isHighSurrogate()) shown.chop(1);
    return shown + Ellipsis;
}
