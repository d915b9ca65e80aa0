// The window's way of telling the user the device cannot be had: a message box with no
// parent window, the caption "Stop", a single OK button and no icon, which blocks the caller
// while events go on. The failure's text is its informative text.
#pragma once

#include "device/ft_failure.h"

#include <QMessageBox>
#include <memory>

// The box for failure, set up but not shown.
std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const TFtFailure& failure);

// Shows the box and returns when the user has closed it.
void ShowDeviceMessage(const TFtFailure& failure);
