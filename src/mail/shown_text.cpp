/*
 * Replaces control characters one for one in its own copy, so the text keeps its length.
 */
#include "mail/shown_text.h"

namespace {

bool IsBidiControl(char16_t c) {
    return (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
}

}  // namespace

QString ShownText(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || IsBidiControl(c.unicode())) c = '?';
    }
    return text;
}
