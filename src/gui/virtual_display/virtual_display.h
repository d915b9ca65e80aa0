// The simulated module on screen: draws what the module shows, blinking cursor included.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

#include "sim/module_view.h"

class TVirtualDisplay : public QWidget {
    Q_OBJECT
  public:
    using TViewSource = std::function<TModuleView()>;

    // Without a source (an empty function) it shows a module that is switched off.
    explicit TVirtualDisplay(TViewSource source, QWidget* parent = nullptr);

    // Picture pixels per LCD dot; a value below 1 counts as 1.
    void setDotScale(int scale);

    // Whether the blink timer runs: only while a visible cursor blinks.
    bool isBlinking() const { return FBlinkTimer.isActive(); }

  public slots:
    // Takes the module's view anew; the window calls it after each display operation.
    void refresh();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void toggleBlinkPhase();

    TViewSource FSource;
    TModuleView FView;
    int FDotScale;
    bool FBlinkPhaseOn = true;
    QTimer FBlinkTimer;
};
