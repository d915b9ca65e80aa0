#include "gui/virtual_display/virtual_display.h"

#include <QPainter>

#include <algorithm>
#include <utility>

#include "sim/picture/module_picture.h"

namespace {

// The HD44780 switches a blinking cell every 409.6 ms at 250 kHz; modules run at about 270 kHz.
constexpr int BlinkPhaseMs = 379;

TModuleView SwitchedOffModule() {
    TModuleView view;
    view.displayOn = false;
    return view;
}

bool CursorBlinks(const TModuleView& view) {
    return view.displayOn && view.cursorBlinks && view.cursorCell >= 0;
}

}  // namespace

TVirtualDisplay::TVirtualDisplay(TViewSource source, QWidget* parent)
    : QWidget(parent), FSource(std::move(source)), FDotScale(DefaultDotScale) {
    FBlinkTimer.setInterval(BlinkPhaseMs);
    connect(&FBlinkTimer, &QTimer::timeout, this, &TVirtualDisplay::toggleBlinkPhase);
    refresh();
}

void TVirtualDisplay::setDotScale(int scale) {
    FDotScale = std::max(scale, 1);
    refresh();
}

void TVirtualDisplay::refresh() {
    FView = FSource ? FSource() : SwitchedOffModule();
    if (!CursorBlinks(FView)) {
        FBlinkTimer.stop();
        FBlinkPhaseOn = true;
    } else if (!FBlinkTimer.isActive()) {
        FBlinkPhaseOn = true;
        FBlinkTimer.start();
    }
    // A module too large to draw keeps no area rather than a negative one.
    setFixedSize(ModulePictureSize(FView, FDotScale).expandedTo(QSize(0, 0)));
    update();
}

void TVirtualDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, DrawModule(FView, FDotScale, FBlinkPhaseOn));
}

void TVirtualDisplay::toggleBlinkPhase() {
    FBlinkPhaseOn = !FBlinkPhaseOn;
    update();
}
