/*
 * Reads and sleeps on the same steady_clock, so a HostClockNs() time plus an offset is a valid
 * deadline for SleepUntilHostNs().
 */
#include "device/host_clock.h"

#include <chrono>
#include <thread>

using THostClock = std::chrono::steady_clock;

long long HostClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               THostClock::now().time_since_epoch())
        .count();
}

void SleepUntilHostNs(long long ns) {
    std::this_thread::sleep_until(THostClock::time_point(
        std::chrono::duration_cast<THostClock::duration>(std::chrono::nanoseconds(ns))));
}
