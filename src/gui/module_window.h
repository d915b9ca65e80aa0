// The simulated module's own window: its picture, kept beside (to the right of) the main
// window wherever that goes, and redrawn after every chip call.
#pragma once

#include "device/observed_backend.h"
#include "sim/lcd_module.h"

#include <QWidget>

class TVirtualDisplay;

class TModuleWindow : public QWidget {
    Q_OBJECT

  public:
    // A window of mainWindow's, so it goes when mainWindow closes and never keeps the program.
    // It redraws from afterCall's callback while it lives; afterCall must outlive it.
    TModuleWindow(QWidget& mainWindow, const TLcdModule& module, TObservedBackend& afterCall);
    ~TModuleWindow() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PlaceBeside();

    QWidget& FMainWindow;
    TVirtualDisplay* FDisplay;
    TObservedBackend& FAfterCall;
};
