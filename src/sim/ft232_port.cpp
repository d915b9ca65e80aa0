#include "sim/ft232_port.h"

#include <algorithm>

namespace {

constexpr long long NsPerSecond = 1'000'000'000;

}  // namespace

TFt232Port::TFt232Port(int clockFactor, TLineSink sink)
    : FClockFactor(std::max(clockFactor, 1)), FSink(std::move(sink)) {}

long long TFt232Port::slotTime(long long slot) const {
    return FRunStart + slot * NsPerSecond / FRunRate;
}

void TFt232Port::restartClockAt(long long hostNs) {
    FRunStart = hostNs;
    FRunBytes = 0;
    FRunRate = static_cast<long long>(FBaud) * FClockFactor;
}

void TFt232Port::setBaudRate(std::uint32_t baud, long long hostNs) {
    if (baud == 0) return;
    // The bytes still queued finish at the old rate; the new one starts behind them.
    const long long queueEnd = FRunRate == 0 ? hostNs : std::max(hostNs, slotTime(FRunBytes));
    FBaud = baud;
    restartClockAt(queueEnd);
}

void TFt232Port::setBitMode(std::uint8_t mode, std::uint8_t mask, long long) {
    FMode = mode;
    FMask = mask;
}

long long TFt232Port::write(const std::uint8_t* bytes, std::size_t count, long long hostNs) {
    const auto firstIndex = FBytesWritten;
    FBytesWritten += static_cast<long long>(count);
    if (!inBitBangMode()) {
        for (std::size_t i = 0; i < count; ++i) {
            FBytesOutsideBitBang.add({firstIndex + static_cast<long long>(i), hostNs});
        }
        return hostNs;
    }
    // A write that finds the queue empty starts the clock afresh; one that finds bytes still
    // queued goes out right behind them.
    if (FRunRate == 0 || slotTime(FRunBytes) <= hostNs) restartClockAt(hostNs);
    // slotTime() stepped one slot at a time: the same whole nanoseconds without a division
    // per byte, which the display model's replay speed hangs on.
    const long long wholeNsPerSlot = NsPerSecond / FRunRate;
    const long long fractionPerSlot = NsPerSecond % FRunRate;
    long long slotNs = slotTime(FRunBytes);
    long long fraction = FRunBytes * NsPerSecond % FRunRate;
    for (std::size_t i = 0; i < count; ++i) {
        // Lines set as inputs are pulled high.
        FLines = static_cast<std::uint8_t>((bytes[i] & FMask) | ~FMask);
        FDriven = true;
        FSink({FLines, slotNs, firstIndex + static_cast<long long>(i)});
        ++FRunBytes;
        slotNs += wholeNsPerSlot;
        fraction += fractionPerSlot;
        if (fraction >= FRunRate) {
            fraction -= FRunRate;
            ++slotNs;
        }
    }
    const long long queuedBeyondBuffer = FRunBytes - static_cast<long long>(ChipBufferBytes);
    return queuedBeyondBuffer > 0 ? std::max(hostNs, slotTime(queuedBeyondBuffer)) : hostNs;
}
