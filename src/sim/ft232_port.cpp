#include "sim/ft232_port.h"

#include <algorithm>

namespace {

constexpr long long NsPerSecond = 1'000'000'000;

}  // namespace

TFt232Port::TFt232Port(int clockFactor) : FClockFactor(std::max(clockFactor, 1)) {}

long long TFt232Port::TRun::slotTime(long long slot) const {
    return start + slot * NsPerSecond / rate;
}

bool TFt232Port::queueEmptyAt(long long hostNs) const {
    return FRun.rate == 0 || FRun.slotTime(FRun.bytes) <= hostNs;
}

long long TFt232Port::bytesPerSecond() const {
    return static_cast<long long>(FBaud) * FClockFactor;
}

void TFt232Port::restartClockAt(long long hostNs) {
    FEarlierRuns.clear();
    FRun = {hostNs, bytesPerSecond(), 0};
}

void TFt232Port::setBaudRate(std::uint32_t baud, long long hostNs) {
    if (baud == 0) return;
    FBaud = baud;
    if (queueEmptyAt(hostNs)) {
        restartClockAt(hostNs);
        return;
    }
    // The bytes still queued finish at the old rate; the new one starts behind them.
    const long long queueEnd = FRun.slotTime(FRun.bytes);
    if (FRun.bytes > 0) FEarlierRuns.push_back(FRun);
    FRun = {queueEnd, bytesPerSecond(), 0};
}

void TFt232Port::setBitMode(std::uint8_t mode, std::uint8_t mask, long long) {
    FMode = mode;
    FMask = mask;
}

bool TFt232Port::admit(std::size_t count, long long hostNs) {
    const long long firstIndex = FBytesWritten;
    FBytesWritten += static_cast<long long>(count);
    if (inBitBangMode()) return true;
    for (std::size_t i = 0; i < count; ++i) {
        FBytesOutsideBitBang.add({firstIndex + static_cast<long long>(i), hostNs});
    }
    return false;
}

TFt232Port::TSlotClock TFt232Port::clockForNextByte(long long hostNs) {
    // A write that finds the queue empty starts the clock afresh; one that finds bytes still
    // queued goes out right behind them.
    if (queueEmptyAt(hostNs)) restartClockAt(hostNs);
    return {FRun.slotTime(FRun.bytes), NsPerSecond / FRun.rate, NsPerSecond % FRun.rate,
            FRun.bytes * NsPerSecond % FRun.rate, FRun.rate};
}

long long TFt232Port::finishWrite(std::size_t count, std::uint8_t lastLines, long long hostNs) {
    if (count > 0) {
        FLines = lastLines;
        FDriven = true;
    }
    FRun.bytes += static_cast<long long>(count);
    // Earlier runs no longer needed to find the last ChipBufferBytes are let go.
    const auto buffer = static_cast<long long>(ChipBufferBytes);
    long long earlierBytes = 0;
    for (const TRun& run : FEarlierRuns) earlierBytes += run.bytes;
    while (!FEarlierRuns.empty() &&
           earlierBytes - FEarlierRuns.front().bytes + FRun.bytes >= buffer) {
        earlierBytes -= FEarlierRuns.front().bytes;
        FEarlierRuns.erase(FEarlierRuns.begin());
    }
    // The write returns as the byte ChipBufferBytes from the end of the queue starts.
    long long slot = earlierBytes + FRun.bytes - buffer;
    if (slot < 0) return hostNs;
    for (const TRun& run : FEarlierRuns) {
        if (slot < run.bytes) return std::max(hostNs, run.slotTime(slot));
        slot -= run.bytes;
    }
    return std::max(hostNs, FRun.slotTime(slot));
}
