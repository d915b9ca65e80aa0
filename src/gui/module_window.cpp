#include "gui/module_window.h"

#include "gui/virtual_display/virtual_display.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// Between the main window's frame and this one's, and around the picture.
constexpr int Gap = 8;

}  // namespace

TModuleWindow::TModuleWindow(QWidget& mainWindow, const TLcdModule& module,
                             TObservedBackend& afterCall)
    : QWidget(&mainWindow, Qt::Tool),
      FMainWindow(mainWindow),
      FDisplay(new TVirtualDisplay([&module] { return module.view(); })),
      FAfterCall(afterCall) {
    FAfterCall.setCallback([this] { FDisplay->refresh(); });
    setWindowTitle("Simulated LCD " + module.geometry().name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Gap, Gap, Gap, Gap);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(FDisplay);
    FMainWindow.installEventFilter(this);
    PlaceBeside();
}

TModuleWindow::~TModuleWindow() {
    FAfterCall.setCallback({});
}

bool TModuleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FMainWindow &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlaceBeside();
    }
    return QWidget::eventFilter(watched, event);
}

void TModuleWindow::PlaceBeside() {
    // Client tops level, so the title bars are; frames a gap apart. Set as client geometry,
    // which holds whether or not the window manager has framed this window yet.
    const QPoint topLeft(FMainWindow.frameGeometry().right() + 1 + Gap,
                         FMainWindow.geometry().top());
    setGeometry(QRect(topLeft, size()));
}
