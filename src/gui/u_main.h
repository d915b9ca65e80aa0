// TM_form: the tool's one window. Above the line, the test panel opens and closes the display
// and puts texts, the custom glyphs and the backlight on it by hand; below the line sit the
// mail-watch controls.
#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

class TFtLcd;

class TM_form : public QWidget {
    Q_OBJECT

  public:
    explicit TM_form(QWidget* parent = nullptr);

    // The display component the window owns.
    TFtLcd& Lcd() const { return *FLcd; }

    // The controls, in creation order.
    QFrame* Bevel1;
    QPushButton* BT_open;
    QPushButton* BT_close;
    QStatusBar* StatBar;
    QPushButton* BT_clear;
    QPushButton* BT_set;
    QCheckBox* CB_light;
    QLineEdit* ED_line;
    QPushButton* BT_reset;
    QPushButton* BT_confirm;
    QCheckBox* CB_mail;
    QTimer* CheckTimer;

  protected:
    void closeEvent(QCloseEvent* event) override;

    // A mailbox check is in progress: the window must not close under it.
    bool FBusy = false;

  private:
    void CreateControls();
    void FormCreate();
    void BT_openClick();
    void BT_closeClick();
    void BT_clearClick();
    void BT_setClick();
    void ED_lineKeyPress();
    void CB_lightClick();
    void ApplicationEvents1Idle();

    TFtLcd* FLcd = nullptr;
};
