// The FT232's eight I/O lines in asynchronous bit-bang mode: each written byte goes through
// the chip's 128-byte buffer and is set on the lines for one bit-bang clock period, the next
// byte following at once. Places every byte on a timeline (host clock, ns) and hands it on.
#pragma once

#include "sim/fault_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One state of the lines: from timeNs on, until the next sample.
struct TLineSample {
    std::uint8_t lines;
    long long timeNs;
    long long byteIndex;  // among all bytes written to the chip since power-on
};

class TFt232Port {
  public:
    // Bit-bang clock = factor x baud. FTDI's application note says 16; measurements on R and
    // BM chips say about 4, which is the default.
    static constexpr int DefaultClockFactor = 4;
    static constexpr int AppNoteClockFactor = 16;
    static constexpr std::uint32_t PowerOnBaud = 9600;
    static constexpr std::size_t ChipBufferBytes = 128;
    // Bit modes as the chip's set-bit-mode request names them.
    static constexpr std::uint8_t ResetMode = 0x00;
    static constexpr std::uint8_t AsyncBitBangMode = 0x01;

    // A factor below 1 is taken as 1.
    explicit TFt232Port(int clockFactor);

    // A rate of 0 is ignored. Bytes already written keep the rate they were written with.
    void setBaudRate(std::uint32_t baud, long long hostNs);
    // Lines whose mask bit is 1 are outputs; the others read high (the chip's pull-ups).
    void setBitMode(std::uint8_t mode, std::uint8_t mask, long long hostNs);
    // Hands sink(const TLineSample&) each byte as it reaches the lines, and returns the host
    // time at which the write returns: once all but the last 128 bytes queued have been
    // clocked out. Outside asynchronous bit-bang mode (before it is set, after a reset, in any
    // other mode) the bytes never reach the lines: each is recorded as a fault and the write
    // returns at once. The sink is a template parameter, so a model's per-byte work is inlined
    // into this loop: a replay spends most of its time here.
    template <typename TSink>
    long long write(const std::uint8_t* bytes, std::size_t count, long long hostNs, TSink&& sink);

    // The lines as the last byte clocked left them; false when never driven.
    bool driven() const { return FDriven; }
    std::uint8_t lines() const { return FLines; }
    bool inBitBangMode() const { return FMode == AsyncBitBangMode; }
    int clockFactor() const { return FClockFactor; }
    // Every byte written since power-on, in bit-bang mode or not.
    long long bytesWritten() const { return FBytesWritten; }
    // Bytes that came while the chip was not in asynchronous bit-bang mode.
    const TFaultRecord& bytesOutsideBitBang() const { return FBytesOutsideBitBang; }

  private:
    // Bytes clocked back to back from start, one per period of rate (bytes per second).
    struct TRun {
        long long start = 0;
        long long rate = 0;
        long long bytes = 0;

        long long slotTime(long long slot) const;
    };
    // The time of one slot after another, without a division per byte.
    struct TSlotClock {
        long long ns;
        long long wholeNsPerSlot;
        long long fractionPerSlot;
        long long fraction;
        long long rate;

        void step() {
            ns += wholeNsPerSlot;
            fraction += fractionPerSlot;
            if (fraction >= rate) {
                fraction -= rate;
                ++ns;
            }
        }
    };

    long long bytesPerSecond() const;
    bool queueEmptyAt(long long hostNs) const;
    // The queue is empty: the clock starts afresh at hostNs.
    void restartClockAt(long long hostNs);
    // false, with every byte recorded as a fault, outside bit-bang mode.
    bool admit(std::size_t count, long long hostNs);
    TSlotClock clockForNextByte(long long hostNs);
    long long finishWrite(std::size_t count, std::uint8_t lastLines, long long hostNs);

    int FClockFactor;
    std::uint32_t FBaud = PowerOnBaud;
    std::uint8_t FMode = ResetMode;
    std::uint8_t FMask = 0x00;
    bool FDriven = false;
    std::uint8_t FLines = 0xFF;
    long long FBytesWritten = 0;
    TRun FRun;
    // Runs at earlier rates, oldest first, while their bytes are still among the last
    // ChipBufferBytes queued: they count against the buffer as much as the current run's.
    std::vector<TRun> FEarlierRuns;
    TFaultRecord FBytesOutsideBitBang;
};

template <typename TSink>
long long TFt232Port::write(const std::uint8_t* bytes, std::size_t count, long long hostNs,
                            TSink&& sink) {
    const long long firstIndex = FBytesWritten;
    if (!admit(count, hostNs)) return hostNs;
    TSlotClock clock = clockForNextByte(hostNs);
    // Kept in locals: the sink's stores could otherwise alias them, reloading each per byte.
    const std::uint8_t mask = FMask;
    std::uint8_t lines = FLines;
    for (std::size_t i = 0; i < count; ++i) {
        // Lines set as inputs are pulled high.
        lines = static_cast<std::uint8_t>((bytes[i] & mask) | ~mask);
        sink(TLineSample{lines, clock.ns, firstIndex + static_cast<long long>(i)});
        clock.step();
    }
    return finishWrite(count, lines, hostNs);
}
