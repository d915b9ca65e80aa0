// TM_form: the tool's one window. Above the line, the test panel opens and closes the display
// and puts texts, the custom glyphs and the backlight on it by hand; below the line sit the
// mail watch: every [watch] interval counted seconds (300 unless set) it asks the mail server
// for the message count and announces a grown count on the display.
#pragma once

#include "gui/device_message.h"
#include "gui/display_setup.h"
#include "gui/mail_watch.h"
#include "gui/window_lookup/window_lookup.h"
#include "mail/core/watch_settings.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

class TFtLcd;
class TMarquee;
class TTrayIcon;

class TM_form : public QWidget {
    Q_OBJECT

  public:
    // The counted ticks between two checks unless [watch] interval sets them.
    static constexpr qint32 CheckPeriodTicks = DefaultCheckInterval;
    // The first check comes 5 counted ticks after the watch is switched on.
    static constexpr qint32 FirstCheckTicks = 5;
    // News brings a check at once, but none sooner than this after the end of the last check that
    // took up news: a server that reports news on and on gets no login after login.
    static constexpr std::chrono::milliseconds NewsCheckSpacing = std::chrono::seconds(5);
    static constexpr char WaitingText[] = "Czekam na maile";
    static constexpr char CheckFailedText[] = "Błąd połączenia z serwerem POP3";

    // Shown in the status bar, with the reason, when the mail watch cannot be loaded.
    static constexpr char MailWatchMissingText[] = "Poczta niedostępna: ";

    // inboxLookup tells whether the mail client's inbox window is open; makeMailWatch is called
    // the first time the mail watch is used.
    TM_form(std::unique_ptr<TWindowLookup> inboxLookup, TMailWatchMaker makeMailWatch,
            const TDisplaySetup& setup = {}, QWidget* parent = nullptr);

    // Hides the window to the tray where one exists, as --minimized asks; false, with the window
    // left alone, where none does.
    bool StartInTray();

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
    void CheckTimerTimer();
    void AC_checkNowExecute();
    void NewsMailboxChanged();
    // The check of the news, from the event loop.
    void CheckNews();
    // The spacing after the last check of news has passed.
    bool NewsSpaced() const;
    // The check of a tick that ends the count, and the announcement of a grown count.
    void CheckAndAnnounce();
    // The check, with a count of 0 when it failed.
    TWatchCheck CheckMailbox();
    // The count with the newest messages on the rows below it; the device stays open while a
    // row too long for the module scrolls.
    void Announce();
    // Ends the scrolling of the last announcement, if any, and closes the device it kept open.
    void EndMarquee();
    void BT_resetClick();
    void BT_confirmClick();

    // Counted timer ticks toward the next check.
    qint32 FTicks = 0;
    // The message count of the latest check, and the one the watch last took note of.
    qint32 FNewCount = 0;
    qint32 FLastCount = 0;
    // The newest unseen messages the latest check found, newest first.
    QList<TWatchMessage> FNewest;
    // The rows below a count show the newest messages ([display] mail_details).
    bool FMailDetails = true;
    // Scrolls the rows of an announcement that are too long for the module.
    TMarquee* FMarquee = nullptr;
    // Where the checks go, once made; until then its maker.
    TMailWatchMaker FMakeMailWatch;
    std::unique_ptr<TMailWatch> FMailWatch;
    // News came while the inbox window was open, another check ran or within the spacing: a
    // counted tick checks once the news may be checked.
    bool FNewsPending = false;
    // A check of the news is queued: the news read with it is checked with it.
    bool FNewsQueued = false;
    // Between the end of a check that took up news and the next check of news.
    std::chrono::milliseconds FNewsSpacing = NewsCheckSpacing;
    // Since the last check that took up news ended; not started before the first.
    QElapsedTimer FSinceNewsCheck;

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
    // command on new mail last failed and why.
    void ShowLastCheck(const QString& description);
    void ShowActionFailure(const QString& failure);
    void ShowToolTip();
    // What the watch does once a check's news has been announced: the command on new mail.
    void AfterAnnouncement(const TWatchCheck& check);
    // With [watch] clear_when_read, a check that finds no unseen message left takes a standing
    // announcement back, as CLR does.
    void ClearIfRead(const TWatchCheck& check);

    // The module on the chip: the window's texts are laid out for its cells.
    const TModuleGeometry& FModule;
    TFtLcd* FLcd = nullptr;
    std::unique_ptr<TWindowLookup> FInboxLookup;
    TDeviceMessages FDeviceMessages;
    // A close request that comes during a wait closes the boxes and waits itself, as it would
    // in a message queue, until every wait has returned and its handler has finished: none of
    // them is left running in a window that has gone.
    int FWaits = 0;
    bool FCloseWaiting = false;
    // The user asked to leave (the tray's "Zakończ"): the close is not turned into a hide.
    bool FQuitting = false;
    // The tooltip's lines, each with its time: each mailbox's last check, and the command on new
    // mail's last failure, empty while it has not failed.
    QStringList FLastCheckLines;
    QString FActionFailureLine;
    // An announcement is on the display, until CLR (also when a failed check has since set the
    // count taken note of to 0).
    bool FAnnouncementStands = false;
};
