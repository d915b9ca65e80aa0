// How the window shows text that comes from outside the program (a server's reply, a command's
// output, a file name, a settings value, a device's failure reason): always as plain text, cut
// to a length (OutsideText, which ftlcd --check-mail's lines share), so it can neither draw nor
// load anything, nor push a label or a tooltip off the screen. It comes here cleaned of controls
// already, where it entered the program (ShownText).
#pragma once

#include "mail/core/shown_text.h"

#include <QString>
#include <QStringList>
#include <QWidget>

// The outside text, cleaned, as a tooltip: Qt takes a tooltip for rich text when it looks like
// markup, so it is escaped and set as rich text that keeps its spaces and line breaks; a long one
// wraps.
QString OutsideToolTip(const QString& text);
// Lines of outside text, each cut on its own, so that a long one leaves the next in sight.
QString OutsideToolTip(const QStringList& lines);

// Makes every label of a dialog that Qt lays out itself (a message box, an input dialog) show
// its text as plain text. Call it once the texts are set: QMessageBox::setTextFormat leaves
// the informative text's label as it is.
void ShowLabelsAsPlainText(QWidget* dialog);
