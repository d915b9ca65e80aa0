// Scrolls the rows of the display that are longer than the module's columns, as a marquee:
// each such row shows its start for a pause, moves one cell a step until its end shows in the
// last cell, holds there for a pause, then shows its start again and so on. The jump back reads
// better than scrolling backwards: a row is read from its start. A row's lead (its mailbox's
// tag) keeps its cells all along; its text moves in the cells after it. A step writes only the
// rows it moves, each whole and alone (TFtLcd::SetRow); the device must stay open while the
// marquee runs.
#pragma once

#include "announcer/announcement_rows.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <chrono>

class TFtLcd;

class TMarquee : public QObject {
    Q_OBJECT

  public:
    // About three cells a second: slow enough to read a name as it moves.
    static constexpr std::chrono::milliseconds StepPeriod{330};
    // The steps a row holds its start before it moves, and its end before it starts again.
    static constexpr int StartPauseSteps = 6;
    static constexpr int EndPauseSteps = 3;

    TMarquee(TFtLcd& lcd, QObject* parent);

    // Scrolls the rows, one a row of the module, that are longer than its columns; the display
    // is taken to show each row's start already. False, and nothing runs, when no row is longer.
    bool Start(const QList<TAnnouncementRow>& rows);
    // Each row that has moved shows its start again, while the device is open.
    void Stop();
    bool Running() const { return FTimer.isActive(); }
    // What the timer does each period: moves each row one step, writing the rows that moved.
    // Stops when the device has been closed under it.
    void Step();
    // For tests that let the steps run on the event loop.
    void SetPeriod(std::chrono::milliseconds period) { FTimer.setInterval(period); }

  private:
    struct TScrollingRow {
        int row;
        TAnnouncementRow content;
        int offset = 0;     // the text's code shown in the first cell after the lead
        int holdSteps = 0;  // steps left before the row moves again
    };
    // Moves the row one step; true when its cells changed.
    bool Advance(TScrollingRow& scrolling) const;

    TFtLcd& FLcd;
    QTimer FTimer;
    QList<TScrollingRow> FRows;
};
