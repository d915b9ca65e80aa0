#include "gui/device_message.h"

#include "display/FtBbLcd.h"

namespace {

constexpr char Caption[] = "Stop";

}  // namespace

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& reason) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, Caption, TFtLcd::InaccessibleText,
                                             QMessageBox::Ok);
    box->setInformativeText(reason);
    return box;
}

void ShowDeviceMessage(const QString& reason) {
    MakeDeviceMessageBox(reason)->exec();
}
