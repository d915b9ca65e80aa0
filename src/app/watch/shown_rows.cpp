/*
 * Turns a module's cells into one line of text, row by row. Codes below GlyphCount are looked up
 * among the Polish letters, the others go through the module's ROM.
 */
#include "app/watch/shown_rows.h"

#include "display/glyph_table.h"
#include "display/module_characters.h"
#include "sim/module_text.h"

#include <QStringList>

namespace {

// The letter each glyph of the glyph table shows: the capital of the letters on it.
QString GlyphLetter(std::uint8_t code) {
    for (const QChar letter : QStringLiteral("ĄĆĘŁŃÓŚŹŻ")) {
        if (ModuleCode(letter.unicode()) == code) return letter;
    }
    return CellText(code);
}

}  // namespace

QString ShownRows(const TModuleView& view) {
    QStringList rows;
    for (int row = 0; row < view.rows; ++row) {
        QString text;
        for (int column = 0; column < view.columns; ++column) {
            // Cells lie row after row: with 16 columns, row 1, column 3 is cell 19.
            const std::uint8_t code =
                view.cells[std::size_t(row) * std::size_t(view.columns) + std::size_t(column)];
            text += code < GlyphCount ? GlyphLetter(code) : CellText(code, view.rom);
        }
        while (text.endsWith(' ')) text.chop(1);
        rows.append(text);
    }
    while (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
    // Only trailing blank rows were dropped, so a blank first row above "A" reads " | A", which
    // keeps the rows' positions visible.
    const QString text = rows.isEmpty() ? QStringLiteral("(blank)") : rows.join(" | ");
    return text + (view.backlightOn ? " (backlight: on)" : " (backlight: off)");
}
