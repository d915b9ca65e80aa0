// Typing as a keyboard types, any character included: QTest's own keyClicks takes only what
// has a key of its own, and stops at a Polish letter.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

inline void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}
