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
    : QWidget(parent), m_source(std::move(source)), m_dotScale(DefaultDotScale) {
    m_blinkTimer.setInterval(BlinkPhaseMs);
    connect(&m_blinkTimer, &QTimer::timeout, this, &TVirtualDisplay::toggleBlinkPhase);
    refresh();
}

void TVirtualDisplay::setSource(TViewSource source) {
    m_source = std::move(source);
    refresh();
}

void TVirtualDisplay::setDotScale(int scale) {
    m_dotScale = std::max(scale, 1);
    refresh();
}

void TVirtualDisplay::refresh() {
    m_view = m_source ? m_source() : SwitchedOffModule();
    if (!CursorBlinks(m_view)) {
        m_blinkTimer.stop();
        m_blinkPhaseOn = true;
    } else if (!m_blinkTimer.isActive()) {
        m_blinkPhaseOn = true;
        m_blinkTimer.start();
    }
    // A module too large to draw keeps no area rather than a negative one.
    setFixedSize(ModulePictureSize(m_view, m_dotScale).expandedTo(QSize(0, 0)));
    update();
}

void TVirtualDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, DrawModule(m_view, m_dotScale, m_blinkPhaseOn));
}

void TVirtualDisplay::toggleBlinkPhase() {
    m_blinkPhaseOn = !m_blinkPhaseOn;
    update();
}
