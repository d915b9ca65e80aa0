#include "gui/device_message.h"

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& text, const QString& caption) {
    return std::make_unique<QMessageBox>(QMessageBox::NoIcon, caption, text, QMessageBox::Ok);
}

void ShowDeviceMessage(const QString& text, const QString& caption) {
    MakeDeviceMessageBox(text, caption)->exec();
}
