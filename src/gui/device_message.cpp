#include "gui/device_message.h"

#include "display/FtBbLcd.h"
#include "gui/outside_text.h"

namespace {

constexpr char Caption[] = "Stop";

}  // namespace

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const TFtFailure& failure) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, Caption, TFtLcd::InaccessibleText,
                                             QMessageBox::Ok);
    box->setInformativeText(OutsideText(failure.text));
    ShowLabelsAsPlainText(box.get());
    return box;
}

void ShowDeviceMessage(const TFtFailure& failure) {
    MakeDeviceMessageBox(failure)->exec();
}
