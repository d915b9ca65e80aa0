// The simulated module's own window: its picture, kept on the screen beside (to the right of)
// the main window where there is room, else below it, wherever that goes, and redrawn after
// every chip call. It can be resized; the picture grows and shrinks in whole LCD dots.
#pragma once

#include "device/observed_backend.h"
#include "sim/lcd_module.h"

#include <QWidget>

#include <array>
#include <optional>

class TVirtualDisplay;

class TModuleWindow : public QWidget {
    Q_OBJECT

  public:
    // A window of mainWindow's, so it goes when mainWindow closes and never keeps the program.
    // It redraws from afterCall's callback while it lives; module and afterCall must outlive it.
    TModuleWindow(QWidget& mainWindow, const TLcdModule& module, TObservedBackend& afterCall);
    ~TModuleWindow() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The window's client size for a picture of scale pixels per LCD dot.
    QSize SizeAt(int scale) const;
    // The frame rectangles of a window of this client size beside and below the main window.
    std::array<QRect, 2> Spots(QSize clientSize) const;
    // Where a window of this client size has room on the screen beside or below the main
    // window, as a frame rectangle; none when it has room in neither.
    std::optional<QRect> FreeSpot(QSize clientSize) const;
    void PlaceOnScreen();

    QWidget& FMainWindow;
    const TLcdModule& FModule;
    TVirtualDisplay* FDisplay;
    TObservedBackend& FAfterCall;
};
