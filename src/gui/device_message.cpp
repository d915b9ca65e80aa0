#include "gui/device_message.h"

#include "display/FtBbLcd.h"

#include <QEventLoop>
#include <algorithm>

namespace {

constexpr char Caption[] = "Stop";

}  // namespace

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const QString& reason) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, Caption, TFtLcd::InaccessibleText,
                                             QMessageBox::Ok);
    box->setInformativeText(reason);
    box->setWindowModality(Qt::NonModal);  // a message box is modal unless told otherwise
    return box;
}

void TDeviceMessages::Show(const QString& reason) {
    const auto box = MakeDeviceMessageBox(reason);
    // Unlike exec(), a plain local loop lets user input through to every window.
    QEventLoop wait;
    QObject::connect(box.get(), &QDialog::finished, &wait, &QEventLoop::quit);
    FOpen.push_back(box.get());
    box->show();
    wait.exec();  // returns at once when the application is quitting
    FOpen.erase(std::find(FOpen.begin(), FOpen.end(), box.get()));
}

void TDeviceMessages::CloseAll() {
    // A close only asks each wait to end; none returns, and so none leaves FOpen, before the
    // event loop runs again.
    for (QMessageBox* box : FOpen) box->close();
}
