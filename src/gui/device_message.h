// The window's way of telling the user the device cannot be had: a message box with no
// parent window and no modality, the caption "Stop", a single OK button and no icon; the failure's
// text is its informative text. It blocks the caller only: while it is open, events go on (timers,
// clicks and keys), so another handler may run and open a box of its own inside the wait.
#pragma once

#include "device/ft_failure.h"

#include <QMessageBox>
#include <memory>
#include <vector>

// The box for failure, set up but not shown.
std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const TFtFailure& failure);

// The boxes a window has open.
class TDeviceMessages {
  public:
    // Shows the box for failure and returns when it has been closed, by the user or by
    // CloseAll. A box opened meanwhile nests: this one returns only after that one has.
    void Show(const TFtFailure& failure);
    // Closes every open box, as the user would, so that each waiting Show returns.
    void CloseAll();

  private:
    std::vector<QMessageBox*> FOpen;
};
