// TM_form: the tool's one window. Above the line, the test panel opens and closes the display
// and puts texts, the custom glyphs and the backlight on it by hand; below the line sit the
// mail watch's controls: "Poczta" switches it on (announcer/announcer.h does the watching), OK
// and CLR answer its announcement.
#pragma once

#include "display/display_setup.h"
#include "gui/device_message.h"
#include "gui/mail_watch.h"
#include "gui/window_lookup/window_lookup.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <memory>

class TAnnouncer;
class TFtLcd;
class TTrayIcon;

class TM_form : public QWidget {
    Q_OBJECT

  public:
    static constexpr char CheckFailedText[] = QT_TR_NOOP("Błąd połączenia z serwerem POP3");

    // Shown in the status bar, with the reason, when the mail watch cannot be loaded.
    static constexpr char MailWatchMissingText[] = QT_TR_NOOP("Poczta niedostępna: ");

    // inboxLookup tells whether the mail client's inbox window is open; makeMailWatch is called
    // the first time the mail watch is used.
    TM_form(std::unique_ptr<TWindowLookup> inboxLookup, TMailWatchMaker makeMailWatch,
            const TDisplaySetup& setup = {}, QWidget* parent = nullptr);

    // Hides the window to the tray where one exists, as --minimized asks; false, with the window
    // left alone, where none does.
    bool StartInTray();

    // The display component the window owns.
    TFtLcd& Lcd() const { return *FLcd; }
    // The mail watch's work on it.
    TAnnouncer& Announcer() const { return *FAnnouncer; }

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
    // The announcer's.
    QTimer* CheckTimer;
    // "Poczta"'s context menu: the mail settings dialog, and a check at once while the watch is
    // on.
    QAction* AC_mailSettings;
    QAction* AC_checkNow;
    // In the system tray, shown where one exists.
    TTrayIcon* TrayIcon;

  signals:
    // The window has closed for good (not to the tray): the program ends with it.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

    void CB_mailClick();
    void AC_mailSettingsExecute();
    void AC_checkNowExecute();
    void BT_resetClick();
    void BT_confirmClick();

    // Where the checks go, once made; until then its maker.
    TMailWatchMaker FMakeMailWatch;
    std::unique_ptr<TWindowMailWatch> FMailWatch;

    // A handler waits in a local event loop: a mailbox check's, or a "Device inaccessible"
    // box's.
    bool Waiting() const { return FWaits > 0; }

  private:
    // Makes the mail watch the first time; false, with the reason in the status bar, when it
    // cannot be had.
    bool MailWatchReady();
    void FormClose();
    // The window leaves the desktop for the tray; the windows beside it (the simulated module's)
    // stay shown, as the hardware would.
    void HideToTray();
    // Closes the window through its close rules, with no way back to the tray.
    void Quit();
    // A handler waits in a local event loop: a mailbox check's, or a "Device inaccessible"
    // box's, inside which other handlers run and may wait in turn.
    void BeginWait();
    void EndWait();
    void CloseWhenWaitsHaveReturned();
    void LcdDeviceInaccessible(const TFtFailure& failure);
    void CreateControls();
    void FormCreate(const TDisplaySetup& setup);
    void BT_openClick();
    void BT_closeClick();
    void BT_clearClick();
    void BT_setClick();
    void ED_lineKeyPress();
    void CB_lightClick();
    void ApplicationEvents1Idle();
    // [display] mail_details as the settings dialog may have saved it: the next announcement
    // goes by it.
    void TakeUpMailDetails();
    // The tooltip of the status bar tells when the last check ran and what it found, and when the
    // command on new mail last failed and why; the tray's leads with the count.
    void ShowToolTip();

    // The module on the chip: the window's texts are laid out for its cells.
    const TModuleGeometry& FModule;
    // The module's character ROM: where the test line's letters go.
    const TCharacterRom FRom;
    TFtLcd* FLcd = nullptr;
    TAnnouncer* FAnnouncer = nullptr;
    std::unique_ptr<TWindowLookup> FInboxLookup;
    TDeviceMessages FDeviceMessages;
    // A close request that comes during a wait closes the boxes and waits itself, as it would
    // in a message queue, until every wait has returned and its handler has finished: none of
    // them is left running in a window that has gone.
    int FWaits = 0;
    bool FCloseWaiting = false;
    // The user asked to leave (the tray's "Zakończ"): the close is not turned into a hide.
    bool FQuitting = false;
};
