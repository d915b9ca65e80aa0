// A tooltip's text as Qt shows it: one Qt takes for rich text rendered to the characters the
// user reads, any other as it is.
#pragma once

#include <QString>
#include <QTextDocument>
#include <QWidget>

inline QString ShownToolTip(const QWidget& widget) {
    const QString tip = widget.toolTip();
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
