#include "gui/outside_text.h"

#include "mail/core/shown_text.h"

#include <QLabel>

namespace {

constexpr QChar Ellipsis = u'…';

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
    return "<p style='white-space:pre-wrap'>" + OutsideText(text).toHtmlEscaped() + "</p>";
}

void ShowLabelsAsPlainText(QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}
