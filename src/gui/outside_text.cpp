#include "gui/outside_text.h"

#include "mail/core/shown_text.h"

#include <QLabel>

namespace {

constexpr QChar Ellipsis = u'…';

// Qt wraps a rich-text tooltip at a width of its own choosing, narrow for a short one; up to
// this many characters a line is kept whole.
constexpr qsizetype UnwrappedToolTipLength = 100;

}  // namespace

QString OutsideText(const QString& text) {
    QString shown = ShownText(text);
    if (shown.size() <= OutsideTextLimit) return shown;
    shown.truncate(OutsideTextLimit - 1);
    // Never half of a surrogate pair.
    if (shown.back().isHighSurrogate()) shown.chop(1);
    return shown + Ellipsis;
}

QString OutsideToolTip(const QString& text) {
    const QString shown = OutsideText(text);
    const char* wrap = shown.size() <= UnwrappedToolTipLength ? "pre" : "pre-wrap";
    return QString("<p style='white-space:%1'>").arg(wrap) + shown.toHtmlEscaped() + "</p>";
}

void ShowLabelsAsPlainText(QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}
