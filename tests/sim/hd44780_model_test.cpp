// The module model against the HD44780U datasheet's own sequences, fed as port bytes built by
// hand (or, for the 8-bit interface the cable does not have, as the controller's pins).
#include "port_bytes.h"
#include "sim/lcd_module.h"

#include <gtest/gtest.h>

namespace {

using namespace porttest;

// Feeds instructions and data one write each, a fixed gap apart (enough for any but clear).
struct TSession {
    // Held by reference, so the module must outlive the session; tests read the same object
    // directly between writes.
    TLcdModule& module;
    // Time in ns at which the next write starts. Each send moves it on by that write's gap.
    long long t;

    // The gap runs from the start of one write to the start of the next, so it has to cover both
    // the bytes' time on the lines and the instruction's execution. Clear and home take about 1.5
    // ms and are therefore given 2 ms.
    void send(const std::vector<std::uint8_t>& bytes, long long gap = 100 * Us) {
        Send(module, bytes, t);
        t += gap;
    }
    void instruction(std::uint8_t code, long long gap = 100 * Us) { send(Byte(code), gap); }
    void data(std::uint8_t code) { send(Byte(code, true)); }
    void text(const char* s) {
        // The cast keeps character codes above 0x7F from turning negative. The loop stops at the
        // terminator, so code 0 can only be sent through data().
        for (; *s != '\0'; ++s) data(static_cast<std::uint8_t>(*s));
    }
};

// Initialising by instruction, 4-bit interface (datasheet figure 24), ending in the given
// function set and entry mode.
TSession InitialiseFourBit(TLcdModule& module, std::uint8_t functionSet = 0x28,
                           std::uint8_t entryMode = 0x06) {
    // The module is powered on at time 0, so 15 ms lies beyond its reset, during which strobes are
    // lost.
    TSession session{InBitBangMode(module), 15 * Ms};
    // The controller starts with an 8-bit interface, so each of these single nibbles is a whole
    // instruction with its low half read as zero: 0x3 acts as 0x30.
    session.send(Nibble(0x3), 4'100 * Us);
    session.send(Nibble(0x3));
    session.send(Nibble(0x3));
    session.send(Nibble(0x2));  // still 8-bit: this one switches to 4 bits
    // From here on two nibbles make one instruction. The line count can only be set now, since the
    // lone 0x2 nibble before it carried zeros in the low bits.
    session.instruction(functionSet);
    session.instruction(0x08);          // display off
    session.instruction(0x01, 2 * Ms);  // clear
    session.instruction(entryMode);
    // The display is still off here and t is already past the last gap, so a caller can write at
    // once but must send 0x0C or similar to switch the display on.
    return session;
}

// Builds a module powered on at time 0. The name must be a known geometry, because the lookup
// result is dereferenced directly; the unknown name is tested through TLcdModule::create instead.
TLcdModule Module(const char* name, int factor = TFt232Port::DefaultClockFactor) {
    return TLcdModule(*FindModuleGeometry(name), factor, 0);
}

// These checks are not fatal, so a failing test still runs on and reports its other mismatches
// too.
void ExpectNoFaults(const TLcdModule& module) {
    const TModuleFaults faults = module.faults();
    EXPECT_EQ(faults.lostStrobes.count(), 0);
    EXPECT_EQ(faults.shortEnablePulses.count(), 0);
    EXPECT_EQ(faults.bytesOutsideBitBang.count(), 0);
}

TEST(Hd44780Init, ByInstructionInFourBitModeFromPowerOn) {
    TLcdModule module = Module("16x2");
    TSession session = InitialiseFourBit(module);
    session.data('H');
    const THd44780Controller& c = module.controller();
    ExpectNoFaults(module);
    EXPECT_FALSE(c.eightBitInterface());
    EXPECT_TRUE(c.twoLines());
    EXPECT_FALSE(c.displayOn());
    EXPECT_TRUE(c.incrementing());
    // A lost or extra strobe would leave the nibbles out of step, and half an instruction would
    // still be waiting here.
    EXPECT_FALSE(c.holdsNibble());
    EXPECT_EQ(c.ddram()[0], 'H');
    EXPECT_EQ(c.addressCounter(), 1);
}

TEST(Hd44780Init, ByInstructionInEightBitModeFromPowerOn) {
    // The cable has no DB3..DB0, so the 8-bit interface is driven at the controller's pins.
    THd44780Controller c(0);
    long long t = 15 * Ms;
    long long index = 0;
    const auto write = [&](bool rs, std::uint8_t db, long long gap) {
        c.drive({rs, true, db}, t, index++);
        // The 1 us pulse is longer than the 450 ns minimum for E. Each pin state gets an index of
        // its own, as each port byte would.
        c.drive({rs, false, db}, t + 1 * Us, index++);
        t += gap;
    };
    write(false, 0x30, 4'100 * Us);
    write(false, 0x30, 100 * Us);
    write(false, 0x30, 100 * Us);
    write(false, 0x38, 100 * Us);  // 8-bit, two lines
    write(false, 0x08, 100 * Us);
    write(false, 0x01, 2 * Ms);
    write(false, 0x06, 100 * Us);
    write(false, 0x0C, 100 * Us);
    write(true, 'O', 100 * Us);
    write(true, 'K', 100 * Us);
    EXPECT_EQ(c.lostStrobes().count(), 0);
    EXPECT_TRUE(c.eightBitInterface());
    EXPECT_TRUE(c.twoLines());
    EXPECT_TRUE(c.displayOn());
    EXPECT_EQ(c.ddram()[0], 'O');
    EXPECT_EQ(c.ddram()[1], 'K');
    EXPECT_EQ(c.addressCounter(), 2);
}

TEST(Hd44780Init, InEightBitModeTheUnwiredLowDataLinesReadZero) {
    TLcdModule module = Module("16x2");
    // Port bit 3 (backlight, high here) is no data line: DB3, the N bit, must read 0.
    Send(InBitBangMode(module), Nibble(0x2), 15 * Ms);
    // One strobe has executed a complete function set, 0x20. If port bit 3 had reached DB3 it
    // would have been 0x28, and twoLines() would be true.
    EXPECT_FALSE(module.controller().eightBitInterface());
    EXPECT_FALSE(module.controller().twoLines());
}

TEST(Hd44780Ram, DataGoesToTheRamTheLastAddressChose) {
    TLcdModule module = Module("16x2");
    TSession session = InitialiseFourBit(module);
    session.instruction(0x48);  // CGRAM 0x08: glyph 1
    // The rows get different values, 0x10 to 0x17, so a skipped or swapped row shows up. All of
    // them fit the five dots of a row.
    for (std::uint8_t row = 0; row < 8; ++row) session.data(0x10 | row);
    const THd44780Controller& c = module.controller();
    EXPECT_TRUE(c.addressesCgram());
    EXPECT_EQ(c.addressCounter(), 0x10);
    for (int row = 0; row < 8; ++row) EXPECT_EQ(c.cgram()[8 + row], 0x10 | row);
    // The cell still holds the blank left by clear, which shows that the eight glyph rows did not
    // spill into DDRAM.
    EXPECT_EQ(c.ddram()[0], ' ');

    session.instruction(0xC5);  // DDRAM 0x45
    session.data('Z');
    EXPECT_FALSE(c.addressesCgram());
    EXPECT_EQ(c.ddram()[0x45], 'Z');
    EXPECT_EQ(c.addressCounter(), 0x46);

    session.instruction(0x7F);  // CGRAM's last byte: the counter wraps to 0
    session.data(0x1F);
    EXPECT_EQ(c.cgram()[0x3F], 0x1F);
    EXPECT_EQ(c.addressCounter(), 0x00);
    ExpectNoFaults(module);
}

// One step of the address counter from start to next, in the direction and line mode given by the
// two instruction codes.
struct TWrapCase {
    const char* name;
    std::uint8_t functionSet;
    std::uint8_t entryMode;
    std::uint8_t start;
    bool byCursorShift;  // instead of a data write
    std::uint8_t next;
};

class Hd44780AddressWrap : public ::testing::TestWithParam<TWrapCase> {};

TEST_P(Hd44780AddressWrap, CounterStepsOverTheAddressesNoLineHas) {
    const TWrapCase& w = GetParam();
    TLcdModule module = Module("16x2");
    TSession session = InitialiseFourBit(module, w.functionSet, w.entryMode);
    session.instruction(0x80 | w.start);
    if (w.byCursorShift) {
        // A cursor shift carries its direction in its own code. Bit 1 of the entry mode, the
        // increment bit, is only used here to pick the matching one: 0x06 gives 0x14 (right), 0x04
        // gives 0x10 (left).
        session.instruction(w.entryMode & 0x02 ? 0x14 : 0x10);
    } else {
        session.data('x');
        // The character must land at start itself, with the counter stepping afterwards. A cursor
        // shift writes nothing, so it has no such check.
        EXPECT_EQ(module.controller().ddram()[w.start], 'x');
    }
    EXPECT_EQ(module.controller().addressCounter(), w.next);
    ExpectNoFaults(module);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Hd44780AddressWrap,
    ::testing::Values(TWrapCase{"TwoLineEndOfFirstLine", 0x28, 0x06, 0x27, false, 0x40},
                      TWrapCase{"TwoLineEndOfSecondLine", 0x28, 0x06, 0x67, false, 0x00},
                      TWrapCase{"TwoLineDownFromZero", 0x28, 0x04, 0x00, false, 0x67},
                      TWrapCase{"TwoLineDownFromSecondLine", 0x28, 0x04, 0x40, false, 0x27},
                      TWrapCase{"TwoLineCursorShiftRight", 0x28, 0x06, 0x27, true, 0x40},
                      TWrapCase{"TwoLineCursorShiftLeft", 0x28, 0x04, 0x40, true, 0x27},
                      TWrapCase{"OneLineMiddle", 0x20, 0x06, 0x27, false, 0x28},
                      TWrapCase{"OneLineEnd", 0x20, 0x06, 0x4F, false, 0x00},
                      TWrapCase{"OneLineDownFromZero", 0x20, 0x04, 0x00, false, 0x4F}),
    [](const auto& info) { return std::string(info.param.name); });

// An instruction or data write followed by one more strobe after gap, and whether that strobe
// comes too early to be taken.
struct TBusyCase {
    const char* name;
    std::vector<std::uint8_t> first;  // completes with its last strobe
    long long gap;                    // from that strobe to the next one
    bool lost;
};

class Hd44780Busy : public ::testing::TestWithParam<TBusyCase> {};

TEST_P(Hd44780Busy, AStrobeWhileBusyIsLostAndRecorded) {
    const TBusyCase& b = GetParam();
    TLcdModule module = Module("16x2");
    TSession session = InitialiseFourBit(module);
    const long long p = 4 * Us;  // one byte at 62500 baud, factor 4
    // The session has already waited out its last instruction, so only b.first can make the
    // controller busy.
    const long long firstAt = session.t;
    Send(module, b.first, firstAt);
    // The first byte goes out at firstAt and each later one a period after it, so the last of n
    // bytes lands n - 1 periods on.
    const long long completedAt = firstAt + static_cast<long long>(b.first.size() - 1) * p;
    // The next nibble's strobe falls on its third byte.
    const long long nextAt = completedAt + b.gap - 2 * p;
    // With a gap of 36 us the write starts 28 us after completion and its third byte lands at 36
    // us. The port has drained by then, so queued bytes do not delay it.
    Send(module, Nibble(0x8), nextAt);
    const TModuleFaults faults = module.faults();
    // Fatal on a mismatch, because the first recorded fault is read below.
    ASSERT_EQ(faults.lostStrobes.count(), b.lost ? 1 : 0);
    // A strobe that is taken leaves the upper nibble waiting for its other half; a lost one leaves
    // nothing behind.
    EXPECT_EQ(module.controller().holdsNibble(), !b.lost);
    if (b.lost) {
        EXPECT_EQ(faults.lostStrobes.first()[0].timeNs, completedAt + b.gap);
        // Indexes count from the port's first byte, and the strobe was the last byte written,
        // hence bytesWritten() - 1.
        EXPECT_EQ(faults.lostStrobes.first()[0].byteIndex, module.port().bytesWritten() - 1);
    }
}

// The pairs bracket each execution time: entry mode ends between 36 and 38 us, clear between 1510
// and 1530 us, a data write between 40 and 42 us.
INSTANTIATE_TEST_SUITE_P(
    ExecutionTimes, Hd44780Busy,
    ::testing::Values(TBusyCase{"EntryModeBusy", Byte(0x06), 36 * Us, true},
                      TBusyCase{"EntryModeDone", Byte(0x06), 38 * Us, false},
                      TBusyCase{"ClearBusy", Byte(0x01), 1'510 * Us, true},
                      TBusyCase{"ClearDone", Byte(0x01), 1'530 * Us, false},
                      TBusyCase{"HomeBusy", Byte(0x02), 1'510 * Us, true},
                      TBusyCase{"DataWriteBusy", Byte('A', true), 40 * Us, true},
                      TBusyCase{"DataWriteDone", Byte('A', true), 42 * Us, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same nibble is sent twice. At 9 ms it is lost and the interface stays 8-bit; at 11 ms it is
// executed, and the count stays at the one earlier loss.
TEST(Hd44780Busy, ThroughoutThePowerOnReset) {
    TLcdModule module = Module("16x2");
    Send(InBitBangMode(module), Nibble(0x2), 9 * Ms);
    EXPECT_EQ(module.faults().lostStrobes.count(), 1);
    EXPECT_TRUE(module.controller().eightBitInterface());
    Send(module, Nibble(0x2), 11 * Ms);
    EXPECT_EQ(module.faults().lostStrobes.count(), 1);
    EXPECT_FALSE(module.controller().eightBitInterface());
}

// The clock period is 1 / (baud x factor): 62500 x 4 gives 4 us, 62500 x 16 and 250000 x 4 give 1
// us, and 250000 x 16 gives 250 ns, the one case below the minimum.
struct TPulseCase {
    std::uint32_t baud;
    int factor;
    bool fault;  // E high for one clock period: under 450 ns?
};

class Hd44780EnablePulse : public ::testing::TestWithParam<TPulseCase> {};

TEST_P(Hd44780EnablePulse, ShorterThanTheDatasheetMinimumIsATimingFault) {
    TLcdModule module = Module("16x2", GetParam().factor);
    module.setBaudRate(GetParam().baud, 0);
    // Lines left as inputs would read high whatever is written, so the E pulse needs them all as
    // outputs.
    module.setBitMode(TFt232Port::AsyncBitBangMode, AllOutputs, 0);
    Send(module, Nibble(0x2), 15 * Ms);
    const TFaultRecord& faults = module.faults().shortEnablePulses;
    ASSERT_EQ(faults.count(), GetParam().fault ? 1 : 0);
    if (GetParam().fault) {
        // The fault is recorded at the nibble's third byte, the one that ends the pulse.
        EXPECT_EQ(faults.first()[0].byteIndex, 2);
    }
}

// 250000 baud is what 62500 becomes when the rate is set after bit-bang mode.
INSTANTIATE_TEST_SUITE_P(Clocks, Hd44780EnablePulse,
                         ::testing::Values(TPulseCase{62500, 4, false},
                                           TPulseCase{62500, 16, false},
                                           TPulseCase{250000, 4, false},
                                           TPulseCase{250000, 16, true}));

TEST(Hd44780Display, ShiftMovesWhichCellsAreVisible) {
    TLcdModule module = Module("16x2");
    TSession session = InitialiseFourBit(module);
    session.instruction(0x0C);
    // Seventeen letters for sixteen columns: Q goes to address 0x10, just beyond the right edge,
    // where a shift can bring it in.
    session.text("ABCDEFGHIJKLMNOPQ");
    const auto row0 = [&module] {
        std::string text;
        for (int cell = 0; cell < 16; ++cell) text += static_cast<char>(module.shownCode(cell));
        return text;
    };
    EXPECT_EQ(row0(), "ABCDEFGHIJKLMNOP");
    session.instruction(0x18);  // display left
    EXPECT_EQ(row0(), "BCDEFGHIJKLMNOPQ");
    // The window starts at address 1 after the left shift, so two steps right take it past 0 to
    // 0x27, a cell that is still blank.
    session.instruction(0x1C);  // right, twice: 0x27 comes round to the left end
    session.instruction(0x1C);
    EXPECT_EQ(row0(), " ABCDEFGHIJKLMNO");
    session.instruction(0x02, 2 * Ms);  // home undoes the shift
    EXPECT_EQ(row0(), "ABCDEFGHIJKLMNOP");
    session.instruction(0x07);  // entry mode: shift left with every write
    // Address 0x11 lies outside the window. Writing R there moves the window to addresses 1 to 16,
    // so Q appears while R itself remains one column out of sight.
    session.instruction(0x80 | 17);
    session.data('R');
    EXPECT_EQ(row0(), "BCDEFGHIJKLMNOPQ");
    ExpectNoFaults(module);
}

TEST(Hd44780Display, CursorStandsUnderTheAddressedCell) {
    TLcdModule module = Module("16x2");
    TSession session = InitialiseFourBit(module);
    session.instruction(0x0E);  // display and cursor on
    session.instruction(0xC3);
    // 0xC3 sets address 0x43, column 3 of the second line. Cells are numbered row by row, so the
    // first row's 16 come before it.
    EXPECT_EQ(module.view().cursorCell, 16 + 3);
    session.instruction(0x0C);  // cursor off
    // With the cursor off there is no cell to report, and -1 stands for that.
    EXPECT_EQ(module.view().cursorCell, -1);
}

struct TGeometryCase {
    const char* name;
    int columns;
    int rows;
    // Pairs of a cell, counted row by row from 0, and the DDRAM address it must show.
    std::vector<std::pair<int, std::uint8_t>> cellAddresses;
};

class ModuleGeometry : public ::testing::TestWithParam<TGeometryCase> {};

TEST_P(ModuleGeometry, ShowsEachDdramAddressInItsCell) {
    const TGeometryCase& g = GetParam();
    TLcdModule module = Module(g.name);
    TSession session = InitialiseFourBit(module);
    session.instruction(0x80);
    // Every two-line address, in counter order, holds its own value.
    for (int a = 0; a < 0x28; ++a) session.data(static_cast<std::uint8_t>(a));
    // No address instruction is needed here: after 0x27 the counter has moved on to 0x40 by
    // itself.
    for (int a = 0x40; a < 0x68; ++a) session.data(static_cast<std::uint8_t>(a));
    const TModuleView view = module.view();
    EXPECT_EQ(view.columns, g.columns);
    EXPECT_EQ(view.rows, g.rows);
    ASSERT_EQ(view.cells.size(), static_cast<std::size_t>(g.columns * g.rows));
    for (const auto& [cell, address] : g.cellAddresses) {
        // Each address holds its own number as a character code, so the code found in a cell tells
        // which address it shows.
        EXPECT_EQ(view.cells[static_cast<std::size_t>(cell)], address) << "cell " << cell;
    }
}

// On the 20x4 module the third and fourth rows continue the first and second: cell 40 shows 0x14,
// right after 0x13 in cell 19, and cell 60 shows 0x54.
INSTANTIATE_TEST_SUITE_P(
    Names, ModuleGeometry,
    ::testing::Values(
        TGeometryCase{"16x1", 16, 1, {{0, 0x00}, {7, 0x07}, {8, 0x40}, {15, 0x47}}},
        TGeometryCase{"16x2", 16, 2, {{15, 0x0F}, {16, 0x40}, {31, 0x4F}}},
        TGeometryCase{"20x2", 20, 2, {{19, 0x13}, {20, 0x40}, {39, 0x53}}},
        TGeometryCase{"20x4", 20, 4, {{19, 0x13}, {20, 0x40}, {40, 0x14}, {60, 0x54}, {79, 0x67}}},
        TGeometryCase{"40x2", 40, 2, {{39, 0x27}, {40, 0x40}, {79, 0x67}}}),
    [](const auto& info) { return std::string("M") + info.param.name; });

TEST(ModuleGeometry, AnUnknownNameIsAnErrorThatListsTheKnownOnes) {
    QString error;
    // An unknown name gives a null pointer and fills error, so a caller has to test the result
    // before using it.
    EXPECT_EQ(TLcdModule::create("16x3", 4, 0, error), nullptr);
    EXPECT_TRUE(error.contains("16x3")) << error.toStdString();
    EXPECT_TRUE(error.contains("20x4")) << error.toStdString();
}

TEST(ModuleGeometry, InOneLineModeTheRightHalfOfA16x1ModuleIsBlank) {
    // Its right half hangs on the controller's second line, which 1/8 duty does not drive.
    TLcdModule module = Module("16x1");
    TSession session = InitialiseFourBit(module);
    session.instruction(0xC0);
    session.data('R');
    // Cell 8 shows address 0x40. The display is still off at this point, so shownCode() tells what
    // a cell would show whether or not the display is on.
    EXPECT_EQ(module.shownCode(8), 'R');
    session.instruction(0x20);  // one line
    EXPECT_EQ(module.shownCode(8), ' ');
}

TEST(ModuleBacklight, FollowsPortBitThreeActiveLow) {
    TLcdModule module = Module("16x1");
    EXPECT_FALSE(module.backlightOn());  // lines not driven yet
    // The two bytes differ in bit 3 alone: 0xF2 has it low, which turns the backlight on, and 0xFA
    // has it high.
    const std::vector<std::uint8_t> on{0xF2}, off{0xFA};
    Send(InBitBangMode(module), on, 20 * Ms);
    EXPECT_TRUE(module.view().backlightOn);
    Send(module, off, 21 * Ms);
    EXPECT_FALSE(module.view().backlightOn);
}

}  // namespace
