#include "gui/outside_text.h"

#include "mail/core/shown_text.h"

#include <QLabel>

namespace {

// Qt wraps a rich-text tooltip at a width of its own choosing, narrow for a short one; up to
// this many characters a line is kept whole.
constexpr qsizetype UnwrappedToolTipLength = 100;

}  // namespace

QString OutsideToolTip(const QString& text) {
    const QString shown = OutsideText(text);
    const char* wrap = shown.size() <= UnwrappedToolTipLength ? "pre" : "pre-wrap";
    return QString("<p style='white-space:%1'>").arg(wrap) + shown.toHtmlEscaped() + "</p>";
}

void ShowLabelsAsPlainText(QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}
