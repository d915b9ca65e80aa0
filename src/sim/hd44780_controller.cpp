/*
 * Turns a stream of pin states into the display state of an HD44780. enableChanged finds the edges
 * of E and gives strobe the pins as they stood before a fall; strobe drops what comes while the
 * controller is busy, joins nibbles in 4-bit use and passes the byte to instruction or writeData.
 * The time these return sets FBusyUntil, which decides the fate of the next strobe, so times must
 * not go backwards. shownCode and cursorPlace apply the display shift only when reading; the DDRAM
 * itself never moves.
 */
#include "sim/hd44780_controller.h"

namespace {

// Instruction codes: the highest set bit says which instruction it is.
constexpr std::uint8_t SetDdramAddress = 0x80;
constexpr std::uint8_t SetCgramAddress = 0x40;
constexpr std::uint8_t FunctionSet = 0x20;
constexpr std::uint8_t CursorOrDisplayShift = 0x10;
constexpr std::uint8_t DisplayControl = 0x08;
constexpr std::uint8_t EntryModeSet = 0x04;
constexpr std::uint8_t ReturnHome = 0x02;
constexpr std::uint8_t ClearDisplay = 0x01;

// Bits of the instructions.
constexpr std::uint8_t EightBitData = 0x10;  // DL
// Bit values repeat between instructions (0x08 is both N and S/C), so each is tested only once the
// instruction is known.
constexpr std::uint8_t TwoLineMode = 0x08;   // N
constexpr std::uint8_t ShiftDisplay = 0x08;  // S/C
constexpr std::uint8_t ShiftRight = 0x04;    // R/L
constexpr std::uint8_t DisplayOnBit = 0x04;  // D
constexpr std::uint8_t CursorOnBit = 0x02;   // C
constexpr std::uint8_t BlinkOnBit = 0x01;    // B
constexpr std::uint8_t Increment = 0x02;     // I/D
constexpr std::uint8_t ShiftOnWrite = 0x01;  // S

constexpr std::uint8_t DdramAddressBits = 0x7F;
constexpr std::uint8_t CgramAddressBits = 0x3F;
constexpr std::uint8_t Space = 0x20;
// Last addresses of the lines: 0x4F is cell 79 of the single line, 0x27 and 0x67 are cell 39 of
// each of two.
constexpr std::uint8_t OneLineLast = 0x4F;
constexpr std::uint8_t FirstLineLast = 0x27;
constexpr std::uint8_t SecondLineLast = 0x67;
constexpr int NibbleBits = 4;

// The % operator keeps the sign of the value, so -1 modulo 80 gives -1; adding 80 and reducing
// again gives 79. The modulus must be positive.
int positiveModulo(int value, int modulus) {
    return ((value % modulus) + modulus) % modulus;
}

}  // namespace

THd44780Controller::THd44780Controller(long long powerOnNs)
    : FBusyUntil(powerOnNs + PowerOnResetNs) {
    FDdram.fill(Space);
}

void THd44780Controller::enableChanged(THd44780Pins pins, long long timeNs, long long byteIndex) {
    // With a state already driven, drive() comes here only when E changed, so a low E means it
    // fell. A first state with E low is no edge.
    const bool enableFell = FPinsDriven && !pins.e;
    // Copied before FPins is overwritten: a state that drops E and changes the data at once must
    // still latch the old data.
    const THd44780Pins before = FPins;
    FPins = pins;
    FPinsDriven = true;
    if (pins.e) {
        FEnableRoseAt = timeNs;
    } else if (enableFell) {
        // A short pulse is recorded but still strobes. A pulse of exactly 450 ns is long enough;
        // 449 ns is not.
        if (timeNs - FEnableRoseAt < MinEnableHighNs) FShortEnablePulses.add({byteIndex, timeNs});
        strobe(before, timeNs, byteIndex);
    }
}

void THd44780Controller::strobe(const THd44780Pins& latched, long long timeNs,
                                long long byteIndex) {
    // A strobe at exactly FBusyUntil is accepted. A lost one leaves FHeldNibble alone, so losing
    // one nibble of a pair puts the following nibbles out of step.
    if (timeNs < FBusyUntil) {
        FLostStrobes.add({byteIndex, timeNs});
        return;
    }
    std::uint8_t value = latched.db;
    if (!FEightBit) {
        const auto nibble = static_cast<std::uint8_t>(latched.db >> NibbleBits);
        if (!FHeldNibble) {
            FHeldNibble = nibble;
            return;  // the busy flag rises only once the byte is complete
        }
        // The high nibble comes first: 0x2 and then 0x8 make 0x28.
        value = static_cast<std::uint8_t>(*FHeldNibble << NibbleBits | nibble);
        FHeldNibble.reset();
    }
    FBusyUntil = timeNs + (latched.rs ? writeData(value) : instruction(value));
}

long long THd44780Controller::instruction(std::uint8_t code) {
    // Tested from the highest bit down, since lower bits are then operands: 0xC0 also has the
    // CGRAM bit set, but is a DDRAM address set to 0x40.
    if (code & SetDdramAddress) {
        FAddressCounter = code & DdramAddressBits;
        FAddressesCgram = false;
    } else if (code & SetCgramAddress) {
        FAddressCounter = code & CgramAddressBits;
        FAddressesCgram = true;
    } else if (code & FunctionSet) {
        // Takes effect from the next strobe. From 8-bit use, one strobe of 0x20 selects 4-bit data
        // and one line; the nibbles 0x2 and 0x8 after it then select two lines.
        FEightBit = code & EightBitData;
        FTwoLines = code & TwoLineMode;
        // F (the 5x10 font) is not modelled: the glass shows 5x8 cells.
        FHeldNibble.reset();
    } else if (code & CursorOrDisplayShift) {
        const bool right = code & ShiftRight;
        if (code & ShiftDisplay) {
            shiftDisplay(!right);
        } else {
            // Moves only the address counter, in whichever RAM it addresses; no data is written.
            stepAddress(right);
        }
    } else if (code & DisplayControl) {
        FDisplayOn = code & DisplayOnBit;
        FCursorOn = code & CursorOnBit;
        FBlinkOn = code & BlinkOnBit;
    } else if (code & EntryModeSet) {
        FIncrement = code & Increment;
        FShiftOnWrite = code & ShiftOnWrite;
    } else if (code & ReturnHome) {
        // Home undoes the display shift too, but keeps the DDRAM and the entry mode.
        FAddressCounter = 0;
        FAddressesCgram = false;
        FDisplayShift = 0;
        return ClearOrHomeNs;
    } else if (code & ClearDisplay) {
        FDdram.fill(Space);
        FAddressCounter = 0;
        FAddressesCgram = false;
        // Clearing also returns to incrementing, while FShiftOnWrite stays as it was.
        FIncrement = true;
        FDisplayShift = 0;
        return ClearOrHomeNs;
    }
    // Code 0 is no instruction: the controller only takes its time.
    return InstructionNs;
}

long long THd44780Controller::writeData(std::uint8_t code) {
    if (FAddressesCgram) {
        FCgram[FAddressCounter & CgramAddressBits] = code;
        stepAddress(FIncrement);
    } else {
        FDdram[FAddressCounter & DdramAddressBits] = code;
        stepAddress(FIncrement);
        // Writing CGRAM never shifts the display.
        if (FShiftOnWrite) shiftDisplay(FIncrement);
    }
    return InstructionNs + RamWriteExtraNs;
}

void THd44780Controller::stepAddress(bool increment) {
    const int step = increment ? 1 : -1;
    if (FAddressesCgram) {
        // The mask wraps both ways within 64 bytes: 63 steps up to 0, and 0 steps down to 63.
        FAddressCounter = static_cast<std::uint8_t>((FAddressCounter + step) & CgramAddressBits);
        return;
    }
    // The counter jumps over the addresses no line has; from an address outside the lines
    // (which only an address set can reach) it just counts.
    const std::uint8_t ac = FAddressCounter;
    const std::uint8_t last = FTwoLines ? SecondLineLast : OneLineLast;
    if (increment && ac == last) {
        FAddressCounter = 0;
    } else if (!increment && ac == 0) {
        FAddressCounter = last;
    } else if (FTwoLines && increment && ac == FirstLineLast) {
        FAddressCounter = SecondLineBase;
    } else if (FTwoLines && !increment && ac == SecondLineBase) {
        FAddressCounter = FirstLineLast;
    } else {
        // The mask keeps the counter to seven bits, so 0x7F steps up to 0x00.
        FAddressCounter = static_cast<std::uint8_t>((ac + step) & DdramAddressBits);
    }
}

void THd44780Controller::shiftDisplay(bool left) {
    // Kept modulo 80, which is a whole number of turns in both modes.
    FDisplayShift = positiveModulo(FDisplayShift + (left ? 1 : -1), OneLineCells);
}

std::optional<std::uint8_t> THd44780Controller::shownCode(int line, int position) const {
    if (!FTwoLines) {
        if (line != 0) return std::nullopt;
        // At a shift of 1, position 79 shows address 0x00.
        return FDdram[positiveModulo(position + FDisplayShift, OneLineCells)];
    }
    return FDdram[line * SecondLineBase + positiveModulo(position + FDisplayShift, TwoLineCells)];
}

std::optional<THd44780Controller::TCellPlace> THd44780Controller::cursorPlace() const {
    if (FAddressesCgram) return std::nullopt;
    const int line = FTwoLines && FAddressCounter >= SecondLineBase ? 1 : 0;
    const int offset = FAddressCounter - line * SecondLineBase;
    // In two-line mode the addresses 0x28-0x3F and from 0x68 up lie past the end of a line and
    // have no place.
    if (offset >= lineCells()) return std::nullopt;
    // The inverse of the sum in shownCode: offset 0 at a shift of 1 stands at position 39 of a
    // 40-cell line.
    return TCellPlace{line, positiveModulo(offset - FDisplayShift, lineCells())};
}
