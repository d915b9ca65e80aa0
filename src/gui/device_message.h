// The window's way of telling the user the display component failed: a message box with no
// parent window and a single OK button, which blocks the caller while events go on.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

// The box, set up but not shown.
std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& text, const QString& caption);

// Shows the box and returns when the user has closed it.
void ShowDeviceMessage(const QString& text, const QString& caption);
