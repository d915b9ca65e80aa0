// Outside text cleaned where it enters the program: what could steer a terminal or reorder the
// line becomes '?', and every other character stays as it arrived.
#include "support/qt_printers.h"

#include "mail/core/shown_text.h"

#include <gtest/gtest.h>

namespace {

struct TCleaning {
    const char* name;
    QString text;
    QString shown;
};

TEST(TShownText, ReplacesControlsAndKeepsTheRest) {
    const TCleaning cases[] = {
        {"line break", "a\r\nb", "a??b"},
        {"escape sequence", "\x1b[31mred\x7f", "?[31mred?"},
        {"C1 control", "a\u0085b", "a?b"},
        {"bidi embeddings and overrides", "\u202Aa\u202Bb\u202Cc\u202Dd\u202Ee", "?a?b?c?d?e"},
        {"bidi isolates", "\u2066a\u2067b\u2068c\u2069", "?a?b?c?"},
        {"bidi marks", "\u200Ea\u200Fb\u061Cc", "?a?b?c"},
        {"letters outside ASCII", "zażółć 😀", "zażółć 😀"},
        {"markup", "<b>a &amp; b</b>", "<b>a &amp; b</b>"},
    };
    for (const TCleaning& cleaning : cases) {
        SCOPED_TRACE(cleaning.name);
        EXPECT_EQ(ShownText(cleaning.text), cleaning.shown);
    }
}

}  // namespace
