/*
 * Scrolls over-long rows on a timer. Start keeps only the rows that need it, each tick runs Step,
 * and Advance works out whether a row's offset changes and so whether Step writes it. Stop empties
 * the list, so a later Start begins afresh.
 */
#include "announcer/marquee.h"

#include "display/FtBbLcd.h"

TMarquee::TMarquee(TFtLcd& lcd, QObject* parent) : QObject(parent), FLcd(lcd) {
    FTimer.setInterval(StepPeriod);
    connect(&FTimer, &QTimer::timeout, this, &TMarquee::Step);
}

bool TMarquee::Start(const QList<TAnnouncementRow>& rows) {
    Stop();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].codes().size() > FLcd.RowCells())
            FRows.append({.row = row, .content = rows[row], .holdSteps = StartPauseSteps});
    }
    if (FRows.isEmpty()) return false;
    FTimer.start();
    return true;
}

void TMarquee::Stop() {
    FTimer.stop();
    // What stays on the display reads from its start: a row stopped midway would not.
    if (FLcd.Active()) {
        for (const TScrollingRow& scrolling : FRows) {
            if (scrolling.offset != 0) FLcd.SetRow(scrolling.row, scrolling.content.codes());
        }
    }
    FRows.clear();
}

void TMarquee::Step() {
    if (!FLcd.Active()) {
        Stop();
        return;
    }
    for (TScrollingRow& scrolling : FRows) {
        if (!Advance(scrolling)) continue;
        const TAnnouncementRow& content = scrolling.content;
        FLcd.SetRow(scrolling.row, content.lead + content.text.mid(scrolling.offset));
    }
}

bool TMarquee::Advance(TScrollingRow& scrolling) const {
    if (scrolling.holdSteps > 0) {
        --scrolling.holdSteps;
        return false;
    }
    // The offset at which the last code stands in the last cell: 24 codes on 16 cells give 8.
    // Start takes only longer rows, so this is at least 1 and a row at offset 0 is not mistaken
    // for one at its end.
    const auto lastOffset = static_cast<int>(scrolling.content.codes().size()) - FLcd.RowCells();
    if (scrolling.offset == lastOffset) {
        scrolling.offset = 0;
        scrolling.holdSteps = StartPauseSteps;
    } else if (++scrolling.offset == lastOffset) {
        scrolling.holdSteps = EndPauseSteps;
    }
    return true;
}
