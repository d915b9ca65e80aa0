// The display component's real streams through the simulated chip, checked by what the
// emulated module shows and holds, at both disputed bit-bang clocks.
#include "device/host_clock.h"
#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "display/module_characters.h"
#include "display/text_layout.h"
#include "sim/lcd_module.h"
#include "sim/picture/character_rom.h"
#include "sim/simulated_backend.h"

#include <gtest/gtest.h>

namespace {

constexpr char Welcome[] = "USB DISPLAY - KW";
// The idle fill that every device start writes before the initialisation stream.
constexpr long long IdleFillBytes = 64;
// In the initialisation stream: the instruction-mode byte, then the first function set's
// high nibble (E falls on byte 3) and low nibble (E falls on byte 6).
constexpr long long FirstFunctionSetLowNibbleFalls = 6;

// A module on the simulated chip, with the display component set to open it.
class TSimulatedDisplay {
  protected:
    ~TSimulatedDisplay() {
        lcd.SetActive(false);
        FtSetBackend(nullptr);
    }

    void use(const char* moduleName, int clockFactor, int lineLength, bool doubleLine,
             int linesNum = 1) {
        QString error;
        module = TLcdModule::create(moduleName, clockFactor, HostClockNs(), error);
        ASSERT_NE(module, nullptr) << error.toStdString();
        chip = std::make_unique<TSimulatedBackend>(*module);
        FtSetBackend(chip.get());
        lcd.SetDeviceDescription(DefaultDeviceDescription);
        lcd.SetLineLength(lineLength);
        lcd.SetDoubleLine(doubleLine);
        lcd.SetLinesNum(linesNum);
    }

    std::string row(int r) const {
        const TModuleView view = module->view();
        std::string text;
        for (int c = 0; c < view.columns; ++c) {
            text += static_cast<char>(view.cells[static_cast<std::size_t>(r * view.columns + c)]);
        }
        return text;
    }
    // From power-on the one lost strobe is the initialisation's first: see the test on it.
    void expectOnlyTheInitialisationStrobeLost() const {
        const TModuleFaults faults = module->faults();
        EXPECT_EQ(faults.lostStrobes.count(), 1);
        EXPECT_EQ(faults.shortEnablePulses.count(), 0);
        EXPECT_EQ(faults.bytesOutsideBitBang.count(), 0);
        EXPECT_FALSE(module->controller().holdsNibble());
    }

    std::unique_ptr<TLcdModule> module;
    std::unique_ptr<TSimulatedBackend> chip;
    TFtLcd lcd{nullptr};
};

class DisplayOnModule : public ::testing::TestWithParam<int>, protected TSimulatedDisplay {
  protected:
    void use16x1() { use("16x1", GetParam(), 8, true); }
};

TEST_P(DisplayOnModule, FromPowerOnOnlyTheFirstFunctionSetsSecondNibbleIsLost) {
    use16x1();
    lcd.SetActive(true);
    ASSERT_TRUE(lcd.Active());
    // The controller powers up with an 8-bit interface, so the first nibble strobe (0x2 of
    // the first 0x28) is a whole instruction: function set, switching to 4 bits. It keeps the
    // controller busy for 37 us, and the low nibble's strobe comes three port bytes (3 or
    // 12 us) later, so it is lost. The next strobe comes 46 port bytes after the first, past
    // the 37 us, and from there the nibbles pair up: the two further 0x28 do the real set-up.
    const TModuleFaults faults = module->faults();
    ASSERT_EQ(faults.lostStrobes.count(), 1);
    EXPECT_EQ(faults.lostStrobes.first()[0].byteIndex,
              IdleFillBytes + FirstFunctionSetLowNibbleFalls);
    const THd44780Controller& c = module->controller();
    EXPECT_FALSE(c.eightBitInterface());
    EXPECT_TRUE(c.twoLines());
    EXPECT_TRUE(c.displayOn());
    EXPECT_FALSE(c.cursorOn());
    EXPECT_TRUE(c.incrementing());
    expectOnlyTheInitialisationStrobeLost();
}

TEST_P(DisplayOnModule, ShowsTheWelcomeTextAfterEveryOpenAndReopeningLosesNothing) {
    use16x1();
    lcd.SetActive(true);
    EXPECT_EQ(row(0), Welcome);
    lcd.SetText("other");
    EXPECT_EQ(row(0), "other           ");
    lcd.SetActive(false);
    // Closing sends nothing: the module keeps showing what it had.
    EXPECT_EQ(row(0), "other           ");
    lcd.SetActive(true);
    EXPECT_EQ(row(0), Welcome);
    // Already in step with the 4-bit interface, the reopening's initialisation pairs up
    // from the first nibble: 0x2 and 0x8 make a function set, nothing is lost.
    expectOnlyTheInitialisationStrobeLost();
}

struct TTextCase {
    const char* name;
    const char* module;
    int lineLength;
    bool doubleLine;
    const char* text;
    std::vector<std::string> rows;
    int linesNum = 1;
};

const std::vector<TTextCase> TextCases = {
    // The double-line layout with 8 cells a line: a 16x1 module's two halves.
    {"DoubleLineEmpty", "16x1", 8, true, "", {"                "}},
    {"DoubleLine3", "16x1", 8, true, "ABC", {"ABC             "}},
    {"DoubleLine16", "16x1", 8, true, "0123456789abcdef", {"0123456789abcdef"}},
    {"DoubleLine20", "16x1", 8, true, "0123456789abcdefghij", {"0123456789abcdef"}},
    // The double-line layout with 16 cells a line: both rows of a 16x2 module.
    {"DoubleLine16x2Of20",
     "16x2",
     16,
     true,
     "0123456789abcdefghij",
     {"0123456789abcdef", "ghij            "}},
    // The single-line layout with 16 cells: the first row of a 16x2 module; the second
    // row stays as the initialisation's clear left it.
    {"SingleLineEmpty", "16x2", 16, false, "", {"                ", "                "}},
    {"SingleLine3", "16x2", 16, false, "ABC", {"ABC             ", "                "}},
    {"SingleLine16",
     "16x2",
     16,
     false,
     "0123456789abcdef",
     {"0123456789abcdef", "                "}},
    {"SingleLine20",
     "16x2",
     16,
     false,
     "0123456789abcdefghij",
     {"0123456789abcdef", "                "}},
    // The single-line layout with 20 cells: the first row of a 20x4 module.
    {"SingleLine20x4Of20",
     "20x4",
     20,
     false,
     "0123456789abcdefghij",
     {"0123456789abcdefghij", "                    ", "                    ",
      "                    "}},
    // Four lines of 20: every row of a 20x4 module, in reading order.
    {"FourLines20x4Of80",
     "20x4",
     20,
     true,
     "0123456789abcdefghijABCDEFGHIJKLMNOPQRSTklmnopqrstuvwxyz0123UVWXYZ9876543210zyxwvu",
     {"0123456789abcdefghij", "ABCDEFGHIJKLMNOPQRST", "klmnopqrstuvwxyz0123",
      "UVWXYZ9876543210zyxw"},
     4},
    {"FourLines20x4Of25",
     "20x4",
     20,
     true,
     "0123456789abcdefghijABCDE",
     {"0123456789abcdefghij", "ABCDE               ", "                    ",
      "                    "},
     4},
    // Two lines of 20 on a 20x4: rows 3 and 4 stay as the initialisation's clear left them.
    {"TwoLines20x4Of80",
     "20x4",
     20,
     true,
     "0123456789abcdefghijABCDEFGHIJKLMNOPQRSTklmnopqrstuvwxyz0123UVWXYZ9876543210zyxwvu",
     {"0123456789abcdefghij", "ABCDEFGHIJKLMNOPQRST", "                    ",
      "                    "},
     2},
};

class TextOnModule : public ::testing::TestWithParam<std::tuple<int, TTextCase>>,
                     protected TSimulatedDisplay {};

TEST_P(TextOnModule, ShowsAsTheModuleWouldShowIt) {
    const auto& [clockFactor, t] = GetParam();
    use(t.module, clockFactor, t.lineLength, t.doubleLine, t.linesNum);
    lcd.SetActive(true);
    lcd.SetText(t.text);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        EXPECT_EQ(row(static_cast<int>(r)), t.rows[r]) << "row " << r;
    }
    expectOnlyTheInitialisationStrobeLost();
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, TextOnModule,
                         ::testing::Combine(::testing::Values(TFt232Port::DefaultClockFactor,
                                                              TFt232Port::AppNoteClockFactor),
                                            ::testing::ValuesIn(TextCases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "Factor" +
                                    std::to_string(std::get<0>(info.param));
                         });

TEST_P(DisplayOnModule, BytesZeroToSevenShowTheCustomGlyphs) {
    use16x1();
    lcd.SetActive(true);
    lcd.WriteCGRam(GlyphTable());
    lcd.SetText(QByteArray("\x00\x01\x02\x03\x04\x05\x06\x07", 8));
    const TModuleView view = module->view();
    for (std::uint8_t code = 0; code < 8; ++code) EXPECT_EQ(view.cells[code], code);
    for (std::size_t cell = 8; cell < 16; ++cell) EXPECT_EQ(view.cells[cell], ' ');
    const QByteArray glyphs = GlyphTable();
    for (int i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(view.cgram[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(glyphs[i]));
    }
    expectOnlyTheInitialisationStrobeLost();
}

// Typed text through the character map: the dots each cell shows, from CGRAM or the ROM,
// against the letters as drawn by hand.
TEST_P(DisplayOnModule, TypedPolishAndRomLettersShowTheirShapes) {
    using TRows = TGlyphRows;
    constexpr TRows L = {0x10, 0x10, 0x12, 0x14, 0x18, 0x10, 0x1F, 0x00};
    constexpr TRows O = {0x04, 0x0E, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00};
    constexpr TRows D = {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C, 0x00};
    constexpr TRows Z = {0x04, 0x1F, 0x02, 0x04, 0x08, 0x10, 0x1F, 0x00};
    constexpr TRows Blank = {};
    constexpr TRows AUmlaut = {0x0A, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F, 0x00};
    constexpr TRows OUmlaut = {0x0A, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E, 0x00};
    constexpr TRows UUmlaut = {0x0A, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D, 0x00};
    const std::vector<TRows> expected = {L, O, D, Z, Blank, AUmlaut, OUmlaut, UUmlaut};

    use16x1();
    lcd.SetActive(true);
    lcd.WriteCGRam(GlyphTable());
    lcd.SetText(ToModuleCodes("ŁÓDŹ äöü"));
    const TModuleView view = module->view();
    for (std::size_t cell = 0; cell < expected.size(); ++cell) {
        const std::uint8_t code = view.cells[cell];
        TRows shown{};
        if (IsCgramCode(code)) {
            for (std::size_t row = 0; row < shown.size(); ++row) {
                shown[row] = view.cgram[(code % CgramGlyphCount) * GlyphRowCount + row];
            }
        } else {
            shown = CharacterRomRows(code);
        }
        EXPECT_EQ(shown, expected[cell]) << "cell " << cell << ", code " << int(code);
    }
}

TEST_P(DisplayOnModule, TheGlyphLoadFillsAllOfCgram) {
    use16x1();
    lcd.SetActive(true);
    QByteArray longData(70, '\x1F');
    longData[63] = '\x11';
    lcd.WriteCGRam(longData);  // only the first 64 bytes arrive
    for (std::size_t i = 0; i < 63; ++i) EXPECT_EQ(module->view().cgram[i], 0x1F);
    EXPECT_EQ(module->view().cgram[63], 0x11);

    lcd.WriteCGRam("\x0A\x15\x0A");  // the rest of CGRAM is zeroed
    const TModuleView view = module->view();
    EXPECT_EQ(view.cgram[0], 0x0A);
    EXPECT_EQ(view.cgram[1], 0x15);
    EXPECT_EQ(view.cgram[2], 0x0A);
    for (std::size_t i = 3; i < 64; ++i) EXPECT_EQ(view.cgram[i], 0x00) << i;
    // The next text sets a DDRAM address first, so it lands on the display, not in CGRAM.
    lcd.SetText("after");
    EXPECT_EQ(row(0), "after           ");
    EXPECT_EQ(module->view().cgram[3], 0x00);
    expectOnlyTheInitialisationStrobeLost();
}

TEST_P(DisplayOnModule, TheBacklightByteSwitchesTheBacklight) {
    use16x1();
    lcd.SetActive(true);
    EXPECT_FALSE(module->view().backlightOn);
    lcd.SetBacklight(true);
    EXPECT_TRUE(module->view().backlightOn);
    lcd.SetText("lit");  // later streams keep it on
    EXPECT_TRUE(module->view().backlightOn);
    lcd.SetBacklight(false);
    EXPECT_FALSE(module->view().backlightOn);
    EXPECT_EQ(row(0), "lit             ");
    expectOnlyTheInitialisationStrobeLost();
}

// Each row of each module written alone over a full text: the row shows its new cells, padded
// or cut, every other cell keeps what it showed, and Text() reads as the glass does.
class RowOnModule : public ::testing::TestWithParam<const char*>, protected TSimulatedDisplay {};

TEST_P(RowOnModule, ChangesThatRowsCellsOnly) {
    const TModuleGeometry& geometry = *FindModuleGeometry(GetParam());
    const TTextLayout layout = TextLayoutFor(geometry);
    use(GetParam(), TFt232Port::DefaultClockFactor, layout.lineLength, layout.doubleLine,
        layout.linesNum);
    lcd.SetActive(true);
    ASSERT_EQ(lcd.RowCount(), geometry.rows);
    ASSERT_EQ(lcd.RowCells(), geometry.columns);
    QByteArray full;
    for (int cell = 0; cell < geometry.cellCount(); ++cell) full += char('A' + cell % 26);

    for (int row = 0; row < geometry.rows; ++row) {
        for (const QByteArray& cells :
             {QByteArray("short"), QByteArray(geometry.columns + 5, '#')}) {
            lcd.SetText(full);
            lcd.SetRow(row, cells);

            QByteArray expected = full;
            expected.replace(qsizetype{row} * geometry.columns, geometry.columns,
                             cells.leftJustified(geometry.columns, ' ', true));
            const TModuleView view = module->view();
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view.cells.data()),
                                 std::ssize(view.cells)),
                      expected)
                << "row " << row << " with " << cells.size() << " cells";
            EXPECT_EQ(lcd.Text(), expected);
        }
    }
}

TEST_P(RowOnModule, RowOutsideTheLayoutChangesNothing) {
    const TTextLayout layout = TextLayoutFor(*FindModuleGeometry(GetParam()));
    use(GetParam(), TFt232Port::DefaultClockFactor, layout.lineLength, layout.doubleLine,
        layout.linesNum);
    lcd.SetActive(true);
    const std::vector<std::uint8_t> before = module->view().cells;
    for (const int row : {-1, lcd.RowCount()}) lcd.SetRow(row, "XXXX");
    EXPECT_EQ(module->view().cells, before);
    EXPECT_EQ(lcd.Text(), TFtLcd::WelcomeText);
}

INSTANTIATE_TEST_SUITE_P(Modules, RowOnModule,
                         ::testing::Values("16x1", "16x2", "20x2", "20x4", "40x2"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(BitBangClock, DisplayOnModule,
                         ::testing::Values(TFt232Port::DefaultClockFactor,
                                           TFt232Port::AppNoteClockFactor),
                         [](const auto& info) { return "Factor" + std::to_string(info.param); });

}  // namespace
