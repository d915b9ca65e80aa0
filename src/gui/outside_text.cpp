#include "gui/outside_text.h"

#include "mail/core/shown_text.h"

#include <QLabel>

#include <algorithm>

namespace {

// Qt wraps a rich-text tooltip at a width of its own choosing, narrow for a short one; up to
// this many characters a line is kept whole.
constexpr qsizetype UnwrappedToolTipLength = 100;

}  // namespace

QString OutsideToolTip(const QString& text) {
    return OutsideToolTip(QStringList{text});
}

QString OutsideToolTip(const QStringList& lines) {
    QStringList shown;
    qsizetype longest = 0;
    for (const QString& line : lines) {
        shown.append(OutsideText(line));
        longest = std::max(longest, shown.last().size());
    }
    const char* wrap = longest <= UnwrappedToolTipLength ? "pre" : "pre-wrap";
    return QString("<p style='white-space:%1'>").arg(wrap) + shown.join('\n').toHtmlEscaped() +
           "</p>";
}

void ShowLabelsAsPlainText(QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}
