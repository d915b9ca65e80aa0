#include "gui/module_window.h"

#include "gui/virtual_display/virtual_display.h"
#include "sim/picture/module_picture.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Between the main window's frame and this one's, and around the picture.
constexpr int Gap = 8;

// The rectangle moved by the least into bounds, its top left kept inside them.
QRect MovedInto(QRect rect, const QRect& bounds) {
    rect.moveRight(std::min(rect.right(), bounds.right()));
    rect.moveBottom(std::min(rect.bottom(), bounds.bottom()));
    rect.moveLeft(std::max(rect.left(), bounds.left()));
    rect.moveTop(std::max(rect.top(), bounds.top()));
    return rect;
}

}  // namespace

TModuleWindow::TModuleWindow(QWidget& mainWindow, const TLcdModule& module,
                             TObservedBackend& afterCall)
    : QWidget(&mainWindow, Qt::Tool),
      FMainWindow(mainWindow),
      FModule(module),
      FDisplay(new TVirtualDisplay([&module] { return module.view(); }, this)),
      FAfterCall(afterCall) {
    FAfterCall.setCallback([this] { FDisplay->refresh(); });
    setWindowTitle(tr("Simulated LCD %1").arg(module.geometry().name));
    setMinimumSize(SizeAt(1));
    // The largest picture, up to the usual one, that the screen has room for beside or below
    // the main window; a screen too small for any gets the smallest, moved onto it.
    int scale = DefaultDotScale;
    while (scale > 1 && !FreeSpot(SizeAt(scale))) --scale;
    resize(SizeAt(scale));
    FMainWindow.installEventFilter(this);
    PlaceOnScreen();
}

TModuleWindow::~TModuleWindow() {
    FAfterCall.setCallback({});
}

bool TModuleWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FMainWindow &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        PlaceOnScreen();
    }
    return QWidget::eventFilter(watched, event);
}

void TModuleWindow::resizeEvent(QResizeEvent* event) {
    // Whole LCD dots keep the cells' aspect and sharp edges; the picture stands centred.
    // A picture too large to draw has no size: the growth stops there too.
    const auto fits = [this](int scale) {
        return !ModulePictureSize(FModule.view(), scale).isEmpty() &&
               SizeAt(scale).width() <= width() && SizeAt(scale).height() <= height();
    };
    int scale = 1;
    while (fits(scale + 1)) ++scale;
    FDisplay->setDotScale(scale);
    const QSize picture = ModulePictureSize(FModule.view(), scale);
    FDisplay->move((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    QWidget::resizeEvent(event);
}

QSize TModuleWindow::SizeAt(int scale) const {
    return ModulePictureSize(FModule.view(), scale) + QSize(2 * Gap, 2 * Gap);
}

std::array<QRect, 2> TModuleWindow::Spots(QSize clientSize) const {
    // This window's frame is taken to be as wide as the main window's: the window manager
    // frames it only once it is shown. Frames a gap apart, title bars level beside the main
    // window, left edges level below it.
    const QRect mainFrame = FMainWindow.frameGeometry();
    const QSize frameSize = clientSize + mainFrame.size() - FMainWindow.size();
    return {QRect(QPoint(mainFrame.right() + 1 + Gap, mainFrame.top()), frameSize),
            QRect(QPoint(mainFrame.left(), mainFrame.bottom() + 1 + Gap), frameSize)};
}

std::optional<QRect> TModuleWindow::FreeSpot(QSize clientSize) const {
    const QRect screen = FMainWindow.screen()->availableGeometry();
    for (const QRect& frame : Spots(clientSize)) {
        if (screen.contains(frame)) return frame;
    }
    return std::nullopt;
}

void TModuleWindow::PlaceOnScreen() {
    const QRect frame = FreeSpot(size()).value_or(
        MovedInto(Spots(size())[0], FMainWindow.screen()->availableGeometry()));
    // Set as client geometry, which holds whether or not the window manager has framed this
    // window yet.
    const QPoint clientOffset =
        FMainWindow.geometry().topLeft() - FMainWindow.frameGeometry().topLeft();
    setGeometry(QRect(frame.topLeft() + clientOffset, size()));
}
