// Clicks and keys as the window system delivers them: through the application's modality
// rules, which QTest's clicks and keys skip by going to the widget directly.
#pragma once

#include <qpa/qwindowsysteminterface.h>
#include <QString>
#include <QWidget>
#include <QWindow>

inline void SystemClick(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint centre = widget->rect().center();
    const QPointF local = widget->mapTo(widget->window(), centre);
    const QPointF global = widget->mapToGlobal(centre);
    using Delivery = QWindowSystemInterface::SynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, local, global, Qt::LeftButton,
                                                       Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, local, global, Qt::NoButton,
                                                       Qt::LeftButton, QEvent::MouseButtonRelease);
}

// Types text into field, which gets the keyboard focus of its window, one key per character.
inline void SystemKeys(QWidget* field, const QString& text) {
    field->setFocus();
    QWindow* window = field->window()->windowHandle();
    using Delivery = QWindowSystemInterface::SynchronousDelivery;
    for (const QChar character : text) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWindowSystemInterface::handleKeyEvent<Delivery>(window, type, Qt::Key_unknown,
                                                             Qt::NoModifier, QString(character));
        }
    }
}

// The title bar's close button; returns whether the window took the close.
inline bool SystemClose(QWidget* window) {
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
}
