/*
 * Checks the layout chosen for each display module in two ways: against a table of expected
 * values, and by replaying the encoded stream of a text to see which DDRAM address each character
 * reaches. The replay decodes the stream into controller bytes, follows the address counter and
 * compares the outcome with the module's own cell addresses.
 */
#include "display/text_layout.h"
#include "display/bitbang_encoder.h"
#include "support/controller_bytes.h"

#include <gtest/gtest.h>
#include <map>

namespace {

struct TLayoutCase {
    const char* module;
    TTextLayout layout;
};

void PrintTo(const TLayoutCase& c, std::ostream* out) {
    *out << c.module;
}

class TextLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(TextLayoutTest, FitsTheModule) {
    const TModuleGeometry* module = FindModuleGeometry(GetParam().module);
    // Has to end the test here, as the next line dereferences the pointer.
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(TextLayoutFor(*module), GetParam().layout);
}

INSTANTIATE_TEST_SUITE_P(Modules, TextLayoutTest,
                         ::testing::Values(
                             // One row as two halves of 8 at 0x00 and 0x40.
                             TLayoutCase{"16x1", {8, true, 1}}, TLayoutCase{"16x2", {16, true, 2}},
                             TLayoutCase{"20x2", {20, true, 2}}, TLayoutCase{"40x2", {40, true, 2}},
                             TLayoutCase{"20x4", {20, true, 4}}),
                         [](const auto& info) {
                             // Position 2 is the "x" because each name listed has two-digit
                             // columns: "16x1" becomes "Module16By1".
                             return "Module" + std::string(info.param.module).replace(2, 1, "By");
                         });

// Where each data byte of a stream lands in DDRAM, as the controller's address counter
// moves: set by the set-address instruction, one on after each character.
std::map<std::uint8_t, char> DDRamWrites(const QByteArray& stream) {
    std::map<std::uint8_t, char> ddram;
    std::uint8_t address = 0;
    for (const TControllerByte& sent : ControllerBytes(stream)) {
        if (!sent.data) {
            // Clearing the instruction's flag bit leaves the address: 0xC0 gives 0x40. Each byte
            // that is not data is read this way, so another instruction would also move the
            // address.
            address = sent.value & ~bitbang::hd44780::SetDDRamAddress;
        } else {
            // A second write to an address replaces the first, so the map's size counts distinct
            // addresses, not characters sent.
            ddram[address++] = static_cast<char>(sent.value);
        }
    }
    return ddram;
}

TEST(TextLayout, PutsATextOnEveryModuleCellInReadingOrder) {
    for (const QString& name : ModuleNames()) {
        const TModuleGeometry& module = *FindModuleGeometry(name);
        const TTextLayout layout = TextLayoutFor(module);
        QByteArray text;
        for (int cell = 0; cell < module.cellCount(); ++cell) {
            // Runs from '!' to 'z' and starts again at cell 90, so neighbouring cells differ and
            // no expected character is a blank.
            text += static_cast<char>('!' + cell % 90);
        }
        std::uint8_t port = bitbang::InitialPortImage(DefaultCableWiring());
        const std::map<std::uint8_t, char> ddram =
            DDRamWrites(bitbang::TextStream(DefaultCableWiring(), port, text + "more than fits",
                                            layout.lineLength, layout.doubleLine, layout.linesNum));

        // With each cell found below, an equal size also shows that the surplus text reached no
        // address outside the module's cells.
        EXPECT_EQ(ddram.size(), static_cast<std::size_t>(module.cellCount())) << name.toStdString();
        for (int cell = 0; cell < module.cellCount(); ++cell) {
            const auto shown = ddram.find(module.cellAddress(cell));
            ASSERT_NE(shown, ddram.end()) << name.toStdString() << " cell " << cell;
            EXPECT_EQ(shown->second, text[cell]) << name.toStdString() << " cell " << cell;
        }
    }
}

}  // namespace
