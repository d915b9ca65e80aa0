// The watch's log line of what the emulated module shows: as a person reads the glass.
#include "app/watch/shown_rows.h"

#include "display/module_characters.h"

#include <gtest/gtest.h>

namespace {

// A module of columns x rows showing texts (Latin-1 and the Polish letters by their codes), the
// rest of each row blank.
TModuleView View(int columns, const std::vector<QString>& texts, bool backlightOn,
                 TCharacterRom rom = TCharacterRom::A00) {
    TModuleView view;
    view.columns = columns;
    view.rows = int(texts.size());
    view.cells.assign(std::size_t(columns) * texts.size(), ' ');
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const QByteArray codes = ToModuleCodes(texts[row], rom);
        for (qsizetype cell = 0; cell < codes.size(); ++cell)
            view.cells[row * std::size_t(columns) + std::size_t(cell)] = std::uint8_t(codes[cell]);
    }
    view.backlightOn = backlightOn;
    view.rom = rom;
    return view;
}

struct TShownCase {
    const char* what;
    TModuleView view;
    QString shown;
};

TEST(ShownRows, ReadsAsTheGlass) {
    const TShownCase cases[] = {
        {"one row, lit", View(16, {"NOWE MAILE : 1"}, true), "NOWE MAILE : 1 (backlight: on)"},
        {"the glyphs as their capitals",
         View(
             20,
             {"NOWE MAILE : 2", QStringLiteral("Paweł Nowak"), QStringLiteral("Zamówienie ąę"), ""},
             false),
         QStringLiteral("NOWE MAILE : 2 | PaweŁ Nowak | ZamÓwienie ĄĘ (backlight: off)")},
        {"a blank row between texts kept", View(16, {"A", "", "B"}, false),
         "A |  | B (backlight: off)"},
        {"nothing shown", View(16, {"", ""}, false), "(blank) (backlight: off)"},
        {"a code of the ROM as the text view has it", View(16, {QStringLiteral("a\\b")}, false),
         "a\\xA4b (backlight: off)"},
        {"an A02 module's own letters as themselves",
         View(16, {QStringLiteral("Jürgen Łódź")}, true, TCharacterRom::A02),
         QStringLiteral("Jürgen ŁÓdŹ (backlight: on)")},
    };
    for (const TShownCase& shownCase : cases) {
        EXPECT_EQ(ShownRows(shownCase.view), shownCase.shown) << shownCase.what;
    }
}

}  // namespace
