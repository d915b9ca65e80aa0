#include "gui/device_message.h"

#include "display/FtBbLcd.h"
#include "gui/outside_text.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

namespace {

constexpr char Caption[] = QT_TRANSLATE_NOOP("TDeviceMessages", "Stop");

}  // namespace

std::unique_ptr<QMessageBox> MakeDeviceMessageBox(const TFtFailure& failure) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::NoIcon, QCoreApplication::translate("TDeviceMessages", Caption),
        QCoreApplication::translate("TFtLcd", TFtLcd::InaccessibleText), QMessageBox::Ok);
    // The chip's own strings in it are not cleaned where they enter: here, once.
    box->setInformativeText(OutsideText(ShownText(failure.text)));
    ShowLabelsAsPlainText(box.get());
    box->setWindowModality(Qt::NonModal);  // a message box is modal unless told otherwise
    return box;
}

void TDeviceMessages::Show(const TFtFailure& failure) {
    const auto box = MakeDeviceMessageBox(failure);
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
