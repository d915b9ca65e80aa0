// Tab moves through the controls in the order they are shown, not in the order they were made.
#pragma once

#include <QWidget>
#include <initializer_list>

inline void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
