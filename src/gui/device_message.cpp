#include "gui/device_message.h"

#include "display/FtBbLcd.h"
#include "gui/outside_text.h"

namespace {

constexpr char Caption[] = "Stop";

}  // namespace

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& reason) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, Caption, TFtLcd::InaccessibleText,
                                             QMessageBox::Ok);
    box->setInformativeText(OutsideText(reason));
    ShowLabelsAsPlainText(box.get());
    return box;
}

void ShowDeviceMessage(const QString& reason) {
    MakeDeviceMessageBox(reason)->exec();
}
