// The announcer's count, ticks, news and marquee in reach, for the suites that drive the watch
// tick by tick and set up a count taken note of before they look at OK and CLR.
#pragma once

#include "announcer/announcer.h"

#include <chrono>

class TAnnouncerAccess {
  public:
    explicit TAnnouncerAccess(TAnnouncer& announcer)
        : FTicks(announcer.FTicks),
          FNewCount(announcer.FNewCount),
          FLastCount(announcer.FLastCount),
          FNewsPending(announcer.FNewsPending),
          FNewsSpacing(announcer.FNewsSpacing),
          FMarquee(announcer.FMarquee),
          FAnnouncer(announcer) {}

    qint32& FTicks;
    qint32& FNewCount;
    qint32& FLastCount;
    bool& FNewsPending;
    std::chrono::milliseconds& FNewsSpacing;
    TMarquee*& FMarquee;

    // A tick of the check timer, at once.
    void CheckTimerTimer() { FAnnouncer.Tick(); }

  private:
    TAnnouncer& FAnnouncer;
};
