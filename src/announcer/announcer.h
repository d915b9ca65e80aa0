// What the mail watch does with the display, with a window or without one: every [watch]
// interval counted seconds (300 unless set) it asks the mail watch for the message count and
// announces a grown count on the display, with the newest messages on the rows below it; news
// from a server brings a check sooner. Acknowledge (the window's OK) shows the count taken note
// of, Reset (CLR) the waiting text.
#pragma once

#include "announcer/announcement_rows.h"
#include "announcer/mail_watch.h"
#include "mail/core/watch_settings.h"
#include "module/module_geometry.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>

class TFtLcd;
class TMarquee;

// What the announcer asks of the program it runs in.
struct TAnnouncerHost {
    // Whether the mail client's inbox window with that title is open: no tick is counted then.
    std::function<bool(const QString& title)> inboxOpen;
    // Whether the program waits in a local event loop of its own (a message box's): news is left
    // to the next tick then, as during a check.
    std::function<bool()> waiting;
};

class TAnnouncer : public QObject {
    Q_OBJECT

  public:
    // The counted ticks between two checks unless [watch] interval sets them.
    static constexpr qint32 CheckPeriodTicks = DefaultCheckInterval;
    // The first check comes 5 counted ticks after the watch is switched on.
    static constexpr qint32 FirstCheckTicks = 5;
    // News brings a check at once, but none sooner than this after the end of the last check that
    // took up news: a server that reports news on and on gets no login after login.
    static constexpr std::chrono::milliseconds NewsCheckSpacing = std::chrono::seconds(5);
    static constexpr std::chrono::milliseconds TickPeriod = std::chrono::seconds(1);
    static constexpr char WaitingText[] = "Czekam na maile";

    // module: the one on the chip, whose cells the texts are laid out for; mailDetails: the rows
    // below a count show the newest messages ([display] mail_details); rom: the module's
    // character ROM, which the senders' and subjects' letters go to ([display] rom).
    TAnnouncer(TFtLcd& lcd, const TModuleGeometry& module, bool mailDetails, TCharacterRom rom,
               TAnnouncerHost host, QObject* parent = nullptr);

    // Where the checks go: set before the watch is first switched on.
    void SetMailWatch(TMailWatch& watch);

    // Shows the waiting text with the backlight off; the first check comes FirstCheckTicks
    // counted ticks later.
    void SwitchOn();
    // No more ticks or news; a scrolling announcement ends.
    void SwitchOff();
    // A check waits in its local loop.
    bool Checking() const { return FChecking; }
    // A check at once while the watch is on. A check under way is the one asked for: none is
    // started inside it.
    void CheckNow();
    // The count taken note of on the display, with the backlight off (OK).
    void Acknowledge();
    // The waiting text, the backlight off, and the count taken note of back to 0 (CLR).
    void Reset();

    // Ends the scrolling of the last announcement, if any, and closes the device it kept open.
    void EndMarquee();
    bool MarqueeRunning() const;
    bool MailDetails() const { return FMailDetails; }
    void SetMailDetails(bool mailDetails) { FMailDetails = mailDetails; }

    // The message count of the latest check.
    qint32 Count() const { return FNewCount; }
    // The last checks' lines, one per mailbox, and the command on new mail's last failure while
    // it has not run again since.
    QStringList Report() const;

    // What the timer does each period.
    QTimer* Timer() const { return FTimer; }
    void Tick();

  signals:
    // A check's wait, from its start to its end: it runs a local event loop.
    void CheckStarted();
    void CheckEnded();
    // What a check found, once the count is taken up.
    void Checked(const TWatchCheck& check);
    // A news connection failed or was dropped; description as a check's.
    void NewsDropped(const QString& description);
    // The command on new mail failed, in words for the user, cleaned.
    void ActionFailed(const QString& failure);
    // Report has changed.
    void ReportChanged();
    // OK and CLR have switched the backlight off, while the device is still open.
    void BacklightSwitchedOff();

  private:
    friend class TAnnouncerAccess;  // the tests' view of the count and the ticks

    void NewsMailboxChanged();
    // The check of the news, from the event loop.
    void CheckNews();
    // The spacing after the last check of news has passed.
    bool NewsSpaced() const;
    bool InboxOpen() const;
    // The check of a tick that ends the count, and the announcement of a grown count.
    void CheckAndAnnounce();
    // The check, with a count of 0 when it failed.
    TWatchCheck CheckMailbox();
    // The count with the newest messages on the rows below it; the device stays open while a
    // row too long for the module scrolls.
    void Announce();
    // What the watch does once a check's news has been announced: the command on new mail.
    void AfterAnnouncement(const TWatchCheck& check);
    // With [watch] clear_when_read, a check that finds no unseen message left takes a standing
    // announcement back, as CLR does.
    void ClearIfRead(const TWatchCheck& check);
    void ShowActionFailure(const QString& failure);

    TFtLcd& FLcd;
    const TModuleGeometry& FModule;
    const TAnnouncerHost FHost;
    TMailWatch* FMailWatch = nullptr;
    QTimer* FTimer;
    // Scrolls the rows of an announcement that are too long for the module.
    TMarquee* FMarquee;
    bool FMailDetails;
    const TCharacterRom FRom;
    bool FOn = false;
    // A check waits in its local loop.
    bool FChecking = false;

    // Counted timer ticks toward the next check.
    qint32 FTicks = 0;
    // The message count of the latest check, and the one the watch last took note of.
    qint32 FNewCount = 0;
    qint32 FLastCount = 0;
    // The newest unseen messages the latest check found, newest first.
    QList<TWatchMessage> FNewest;
    // An announcement is on the display, until CLR (also when a failed check has since set the
    // count taken note of to 0).
    bool FAnnouncementStands = false;

    // News came while the inbox window was open, another check ran or within the spacing: a
    // counted tick checks once the news may be checked.
    bool FNewsPending = false;
    // A check of the news is queued: the news read with it is checked with it.
    bool FNewsQueued = false;
    // Between the end of a check that took up news and the next check of news.
    std::chrono::milliseconds FNewsSpacing = NewsCheckSpacing;
    // Since the last check that took up news ended; not started before the first.
    QElapsedTimer FSinceNewsCheck;

    // Each mailbox's last check, and the command on new mail's last failure, empty while it has
    // not failed; each with its time.
    QStringList FLastCheckLines;
    QString FActionFailureLine;
};
