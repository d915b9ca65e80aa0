// The window's way of telling the user the device cannot be had: a message box with no
// parent window, the caption "Stop", a single OK button and no icon, which blocks the caller
// while events go on. The reason is its informative text.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

// The box for reason, set up but not shown.
std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& reason);

// Shows the box and returns when the user has closed it.
void ShowDeviceMessage(const QString& reason);
