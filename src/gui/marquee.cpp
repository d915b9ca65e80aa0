/*
 * Scrolls rows too long for the display by one cell per timer tick, each with its own offset and
 * pauses. Start picks the rows but draws nothing; the timer drives Step, which writes only the
 * rows that Advance has moved.
 */
#include "gui/marquee.h"

#include "display/FtBbLcd.h"

TMarquee::TMarquee(TFtLcd& lcd, QObject* parent) : QObject(parent), FLcd(lcd) {
    FTimer.setInterval(StepPeriod);
    connect(&FTimer, &QTimer::timeout, this, &TMarquee::Step);
}

bool TMarquee::Start(const QList<QByteArray>& rows) {
    Stop();
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].size() > FLcd.RowCells())
            FRows.append({.row = row, .codes = rows[row], .holdSteps = StartPauseSteps});
    }
    if (FRows.isEmpty()) return false;
    FTimer.start();
    return true;
}

void TMarquee::Stop() {
    FTimer.stop();
    FRows.clear();
}

void TMarquee::Step() {
    if (!FLcd.Active()) {
        Stop();
        return;
    }
    for (TScrollingRow& scrolling : FRows) {
        if (Advance(scrolling)) FLcd.SetRow(scrolling.row, scrolling.codes.mid(scrolling.offset));
    }
}

bool TMarquee::Advance(TScrollingRow& scrolling) const {
    if (scrolling.holdSteps > 0) {
        --scrolling.holdSteps;
        return false;
    }
    // With 20 codes and 16 cells lastOffset is 4: the offset runs from 0 to 4, rests there for
    // EndPauseSteps ticks, then returns to 0 for the start pause.
    const auto lastOffset = static_cast<int>(scrolling.codes.size()) - FLcd.RowCells();
    if (scrolling.offset == lastOffset) {
        scrolling.offset = 0;
        scrolling.holdSteps = StartPauseSteps;
    } else if (++scrolling.offset == lastOffset) {
        scrolling.holdSteps = EndPauseSteps;
    }
    return true;
}
