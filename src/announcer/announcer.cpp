#include "announcer/announcer.h"

#include "announcer/announcement.h"
#include "announcer/marquee.h"
#include "display/FtBbLcd.h"
#include "display/glyph_table.h"

#include <utility>

TAnnouncer::TAnnouncer(TFtLcd& lcd, const TModuleGeometry& module, bool mailDetails,
                       TCharacterRom rom, TAnnouncerHost host, QObject* parent)
    : QObject(parent),
      FLcd(lcd),
      FModule(module),
      FHost(std::move(host)),
      FTimer(new QTimer(this)),
      FMarquee(new TMarquee(lcd, this)),
      FMailDetails(mailDetails),
      FRom(rom) {
    FTimer->setObjectName("CheckTimer");
    FTimer->setInterval(TickPeriod);
    // From the event loop, not within the timer's own event, as a tick's check waits in a local
    // loop; a tick queued just before the timer was stopped is dropped.
    connect(
        FTimer, &QTimer::timeout, this,
        [this] {
            if (FTimer->isActive()) Tick();
        },
        Qt::QueuedConnection);
}

void TAnnouncer::SetMailWatch(TMailWatch& watch) {
    FMailWatch = &watch;
    FMailWatch->OnNews({.changed = [this] { NewsMailboxChanged(); },
                        .dropped =
                            [this](const QString& description) {
                                FLastCheckLines = description.split('\n');
                                emit NewsDropped(description);
                                emit ReportChanged();
                            }});
    FMailWatch->OnActionFailed([this](const QString& failure) { ShowActionFailure(failure); });
}

void TAnnouncer::SwitchOn() {
    FOn = true;
    FTicks = FMailWatch->Interval() - FirstCheckTicks;
    FLcd.SetActive(true);
    FLcd.SetBacklight(false);
    FLcd.SetText(WaitingText);
    FLcd.SetActive(false);
    // A box telling of a failed write lets the user switch the watch off meanwhile.
    if (FOn) FTimer->start();
}

void TAnnouncer::SwitchOff() {
    FOn = false;
    EndMarquee();
    FTimer->stop();
    if (FMailWatch) FMailWatch->StopNews();
    FNewsPending = false;
}

void TAnnouncer::Tick() {
    if (FMailWatch == nullptr) return;
    const bool inboxOpen = InboxOpen();
    if (!inboxOpen) ++FTicks;
    // A shorter interval read at the last check ends a longer count at once. News held while the
    // inbox window was open, or for the spacing, is checked once it may be.
    if (FTicks < FMailWatch->Interval() && !(FNewsPending && !inboxOpen && NewsSpaced())) return;
    CheckAndAnnounce();
}

bool TAnnouncer::InboxOpen() const {
    return FHost.inboxOpen && FHost.inboxOpen(FMailWatch->InboxWindowTitle());
}

void TAnnouncer::NewsMailboxChanged() {
    if (!FOn) return;
    FNewsPending = true;
    // Not from within the news connection's handler: a check waits in a local event loop, in
    // which the connection may be dropped and freed under it.
    if (FNewsQueued) return;
    FNewsQueued = true;
    QMetaObject::invokeMethod(this, &TAnnouncer::CheckNews, Qt::QueuedConnection);
}

void TAnnouncer::CheckNews() {
    FNewsQueued = false;
    // During a check or a message box, with the inbox window open, or within the spacing, the
    // tick takes it up.
    if (!FNewsPending || FChecking || (FHost.waiting && FHost.waiting()) || !FTimer->isActive() ||
        !NewsSpaced() || InboxOpen()) {
        return;
    }
    CheckAndAnnounce();
}

bool TAnnouncer::NewsSpaced() const {
    return !FSinceNewsCheck.isValid() || FSinceNewsCheck.elapsed() >= FNewsSpacing.count();
}

void TAnnouncer::CheckNow() {
    if (FOn && !FChecking) CheckAndAnnounce();
}

void TAnnouncer::CheckAndAnnounce() {
    FTicks = 0;
    const bool tookUpNews = std::exchange(FNewsPending, false);
    const TWatchCheck check = CheckMailbox();
    FNewCount = check.count;
    emit Checked(check);
    emit ReportChanged();
    if (tookUpNews) FSinceNewsCheck.start();
    if (FNewCount > FLastCount) {
        Announce();
        AfterAnnouncement(check);
    } else {
        EndMarquee();
    }
    ClearIfRead(check);
    FLastCount = FNewCount;
}

TWatchCheck TAnnouncer::CheckMailbox() {
    FTimer->stop();
    FChecking = true;
    emit CheckStarted();  // the check's one call runs from the connect to the disconnect
    TWatchCheck check = FMailWatch->Check(MessagesShown(FModule, FMailDetails));
    FChecking = false;
    emit CheckEnded();
    FLastCheckLines = check.description.split('\n');
    FNewest = check.newest;
    // Only settings that have just logged in are idled with.
    if (FOn) {
        FMailWatch->FollowNews();
        FTimer->start();
    }
    // A mailbox that failed counts none.
    return check;
}

void TAnnouncer::Announce() {
    EndMarquee();
    const QList<TAnnouncementRow> rows =
        AnnouncementRows(FNewCount, FNewest, FModule, FMailDetails, FRom);
    FLcd.SetActive(true);
    FLcd.SetBacklight(true);
    if (ShowsGlyphs(rows)) FLcd.WriteCGRam(GlyphTable());
    FLcd.SetText(AnnouncementScreen(rows, FModule.columns));
    if (!FMarquee->Start(rows)) FLcd.SetActive(false);
}

void TAnnouncer::EndMarquee() {
    if (!FMarquee->Running()) return;
    FMarquee->Stop();
    FLcd.SetActive(false);
}

bool TAnnouncer::MarqueeRunning() const {
    return FMarquee->Running();
}

void TAnnouncer::AfterAnnouncement(const TWatchCheck& check) {
    FAnnouncementStands = true;
    // An earlier command's failure is not this one's.
    FActionFailureLine.clear();
    emit ReportChanged();
    FMailWatch->Announced(check);
}

void TAnnouncer::ClearIfRead(const TWatchCheck& check) {
    if (check.succeeded && check.count == 0 && FAnnouncementStands && FMailWatch->ClearWhenRead())
        Reset();
}

void TAnnouncer::ShowActionFailure(const QString& failure) {
    FActionFailureLine = StampedLine(failure);
    emit ActionFailed(failure);
    emit ReportChanged();
}

QStringList TAnnouncer::Report() const {
    QStringList lines = FLastCheckLines;
    if (!FActionFailureLine.isEmpty()) lines.append(FActionFailureLine);
    return lines;
}

void TAnnouncer::Reset() {
    EndMarquee();
    FLcd.SetActive(true);
    FLcd.SetBacklight(false);
    FLastCount = 0;
    FAnnouncementStands = false;
    FLcd.SetText(WaitingText);
    emit BacklightSwitchedOff();
    FLcd.SetActive(false);
}

void TAnnouncer::Acknowledge() {
    EndMarquee();
    FLcd.SetActive(true);
    FLcd.SetText(AnnouncementText(FLastCount, FModule.columns));
    FLcd.SetBacklight(false);
    emit BacklightSwitchedOff();
    FLcd.SetActive(false);
}
