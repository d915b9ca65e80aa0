// An HD44780U dot-matrix LCD controller as its datasheet describes it, seen from its write
// pins (R/W tied low): RS and DB7..DB0 are latched on the falling edge of E, as they stood
// while E was high; an instruction
// keeps the controller busy for its execution time, and a strobe that comes while it is busy
// is not accepted. Holds the display data RAM, the character generator RAM and the address
// counter; which DDRAM cells a module shows is the module's business (see lcd_module.h).
#pragma once

#include "sim/fault_record.h"

#include <array>
#include <cstdint>
#include <optional>

// The controller's input pins at one moment.
struct THd44780Pins {
    bool rs = false;
    bool e = false;
    std::uint8_t db = 0;  // DB7..DB0; in 4-bit use only DB7..DB4 carry data
};

class THd44780Controller {
  public:
    // Execution times at fosc = 270 kHz.
    static constexpr long long InstructionNs = 37'000;
    static constexpr long long ClearOrHomeNs = 1'520'000;
    static constexpr long long RamWriteExtraNs = 4'000;  // tADD
    static constexpr long long PowerOnResetNs = 10'000'000;
    // Shortest E high time the write cycle allows (2.7-4.5 V).
    static constexpr long long MinEnableHighNs = 450;

    // Indexed by the 7-bit address: what lands on an address no line has is kept, never shown.
    static constexpr int DdramBytes = 128;
    static constexpr int CgramBytes = 64;
    static constexpr int OneLineCells = 80;  // 0x00-0x4F
    static constexpr int TwoLineCells = 40;  // per line: 0x00-0x27 and 0x40-0x67
    static constexpr std::uint8_t SecondLineBase = 0x40;

    // Power-on reset state; busy until PowerOnResetNs after powerOnNs.
    explicit THd44780Controller(long long powerOnNs);

    // The pins take this state at timeNs; byteIndex says which port byte set it, for faults.
    // The first state after power-on only sets the pins: there is no edge before it.
    // The pins come by value: three bytes in a register, where a reference to a just-built
    // struct would be read back whole from its separately stored parts, stalling every byte.
    void drive(THd44780Pins pins, long long timeNs, long long byteIndex) {
        // Most states leave E as it was: kept inline, they cost a replay next to nothing.
        if (FPinsDriven && pins.e == FPins.e) [[likely]] {
            FPins = pins;
            return;
        }
        enableChanged(pins, timeNs, byteIndex);
    }

    // What a line of the display shows at a position from its left end (display shift
    // applied): the DDRAM code, or nothing when the line is not driven in this mode (the
    // second line, 1, in one-line mode). line is 0 or 1.
    std::optional<std::uint8_t> shownCode(int line, int position) const;
    // Position (from the left end of its line, display shift applied) and line of the cell
    // the address counter points at, when it points into DDRAM at a shown cell.
    struct TCellPlace {
        int line;
        int position;
    };
    std::optional<TCellPlace> cursorPlace() const;

    const std::array<std::uint8_t, DdramBytes>& ddram() const { return FDdram; }
    const std::array<std::uint8_t, CgramBytes>& cgram() const { return FCgram; }
    std::uint8_t addressCounter() const { return FAddressCounter; }
    bool addressesCgram() const { return FAddressesCgram; }
    bool eightBitInterface() const { return FEightBit; }
    bool twoLines() const { return FTwoLines; }
    bool displayOn() const { return FDisplayOn; }
    bool cursorOn() const { return FCursorOn; }
    bool blinkOn() const { return FBlinkOn; }
    bool incrementing() const { return FIncrement; }
    // The first of two nibbles is held, waiting for the second (4-bit interface only).
    bool holdsNibble() const { return FHeldNibble.has_value(); }

    const TFaultRecord& lostStrobes() const { return FLostStrobes; }
    const TFaultRecord& shortEnablePulses() const { return FShortEnablePulses; }

  private:
    // The first state, or E rose or fell.
    void enableChanged(THd44780Pins pins, long long timeNs, long long byteIndex);
    void strobe(const THd44780Pins& latched, long long timeNs, long long byteIndex);
    // Returns the execution time.
    long long instruction(std::uint8_t code);
    long long writeData(std::uint8_t code);
    void stepAddress(bool increment);
    void shiftDisplay(bool left);
    int lineCells() const { return FTwoLines ? TwoLineCells : OneLineCells; }

    std::array<std::uint8_t, DdramBytes> FDdram;
    std::array<std::uint8_t, CgramBytes> FCgram{};
    std::uint8_t FAddressCounter = 0;
    bool FAddressesCgram = false;
    bool FEightBit = true;
    bool FTwoLines = false;
    bool FDisplayOn = false;
    bool FCursorOn = false;
    bool FBlinkOn = false;
    bool FIncrement = true;
    bool FShiftOnWrite = false;
    int FDisplayShift = 0;
    std::optional<std::uint8_t> FHeldNibble;

    long long FBusyUntil;
    // Kept apart rather than as an optional: the pins are read and written for every port
    // byte, and copying the optional whole stalls on its just-written parts.
    bool FPinsDriven = false;  // false before the first state
    THd44780Pins FPins;
    long long FEnableRoseAt = 0;
    TFaultRecord FLostStrobes;
    TFaultRecord FShortEnablePulses;
};
