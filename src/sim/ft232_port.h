// The FT232's eight I/O lines in asynchronous bit-bang mode: each written byte goes through
// the chip's 128-byte buffer and is set on the lines for one bit-bang clock period, the next
// byte following at once. Places every byte on a timeline (host clock, ns) and hands it on.
#pragma once

#include "sim/fault_record.h"

#include <cstddef>
#include <cstdint>
#include <functional>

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

    using TLineSink = std::function<void(const TLineSample&)>;

    // A factor below 1 is taken as 1.
    TFt232Port(int clockFactor, TLineSink sink);

    // A rate of 0 is ignored. Bytes already written keep the rate they were written with.
    void setBaudRate(std::uint32_t baud, long long hostNs);
    // Lines whose mask bit is 1 are outputs; the others read high (the chip's pull-ups).
    void setBitMode(std::uint8_t mode, std::uint8_t mask, long long hostNs);
    // Returns the host time at which the write returns: once all but the last 128 bytes
    // queued have been clocked out. Outside asynchronous bit-bang mode (before it is set, after
    // a reset, in any other mode) the bytes never reach the lines: each is recorded as a fault
    // and the write returns at once.
    long long write(const std::uint8_t* bytes, std::size_t count, long long hostNs);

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
    long long slotTime(long long slot) const;
    void restartClockAt(long long hostNs);

    int FClockFactor;
    TLineSink FSink;
    std::uint32_t FBaud = PowerOnBaud;
    std::uint8_t FMode = ResetMode;
    std::uint8_t FMask = 0x00;
    bool FDriven = false;
    std::uint8_t FLines = 0xFF;
    long long FBytesWritten = 0;
    // Bytes are clocked back to back from FRunStart, one per period of FRunRate.
    long long FRunStart = 0;
    long long FRunBytes = 0;
    long long FRunRate = 0;
    TFaultRecord FBytesOutsideBitBang;
};
