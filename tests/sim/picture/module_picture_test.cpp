/*
 * Draws module views into images and checks the pixels dot by dot against glyph rows. Most cases
 * build a TModuleView with TextView, change a field or two, pass it to DrawModule and read cells
 * back with ReadCell, which samples the centre of each DotRect. Drawing and sampling must use the
 * same scale, or the samples miss the dots. Later cases cover picture sizes, views whose fields
 * disagree with each other, and saving to PNG with its failure texts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

#include "sim/lcd_module.h"
#include "sim/picture/character_rom.h"
#include "sim/picture/module_picture.h"
#include "support/picture_cells.h"
#include "support/text_view.h"

namespace {

constexpr int Scale = 4;

QRgb DotColour(const QImage& image, const TModuleView& view, int cell, int row, int column) {
    return image.pixel(DotRect(view, cell, row, column, Scale).center());
}

bool DotIsDark(const QImage& image, const TModuleView& view, int cell, int row, int column) {
    // The same threshold as ReadCell's, so a dot is dark here exactly when it sets a bit there.
    return qGray(DotColour(image, view, cell, row, column)) < 128;
}

// The glass just outside the first cell's top-left dot.
QRgb GlassColour(const QImage& image, const TModuleView& view) {
    return image.pixel(DotRect(view, 0, 0, 0, Scale).topLeft() - QPoint(1, 1));
}

TEST(ModulePicture, CellsShowTheirRomGlyphs) {
    const TModuleView view = TextView("USB DISPLAY - KW");
    const QImage image = DrawModule(view, Scale);
    for (int cell = 0; cell < view.columns; ++cell)
        EXPECT_EQ(ReadCell(image, view, cell, Scale), CharacterRomRows(view.cells[cell])) << cell;
    // The loop takes its expectation from CharacterRomRows, so a wrong table could pass it; these
    // literal rows could not. Bit 4 is the leftmost dot: 0x11 is 10001, the two uprights, and 0x0E
    // is 01110, the foot.
    EXPECT_EQ(ReadCell(image, view, 0, Scale),
              (TGlyphRows{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E, 0x00}));  // U
}

TEST(ModulePicture, EveryRowOfA20x4IsDrawn) {
    const TModuleView view = TextView(
        std::string(20, 'a') + std::string(20, 'b') + std::string(20, 'c') + std::string(20, 'd'),
        20, 4);
    const QImage image = DrawModule(view, Scale);
    // Cells count along each row in turn: 0 and 19 end the first row, 20 starts the second, 45 is
    // row 2, column 5, and 79 is the last.
    for (int cell : {0, 19, 20, 45, 79})
        EXPECT_EQ(ReadCell(image, view, cell, Scale), CharacterRomRows(view.cells[cell])) << cell;
}

TEST(ModulePicture, CgramCodesDrawFromCgramWithEightToFifteenMirroring) {
    TModuleView view = TextView("");
    const TGlyphRows glyph1 = {0x1F, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x1F, 0x00};
    const TGlyphRows glyph7 = {0x01, 0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02};
    // A glyph takes eight CGRAM bytes, so code 1 starts at 8 and code 7 at 7 * 8 = 56.
    std::copy(glyph1.begin(), glyph1.end(), view.cgram.begin() + 8);
    std::copy(glyph7.begin(), glyph7.end(), view.cgram.begin() + 56);
    view.cgram[0] = 0xE0 | 0x11;  // bits above the five dots are not shown
    // Each pair must look alike because only the low three bits of the code choose the glyph: 15 &
    // 7 is 7.
    view.cells = {0, 8, 1, 9, 7, 15, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const QImage image = DrawModule(view, Scale);
    // The stored 0xF1 keeps only its low five bits, 0x11.
    const TGlyphRows glyph0 = {0x11, 0, 0, 0, 0, 0, 0, 0};
    const TGlyphRows expected[] = {glyph0, glyph0, glyph1, glyph1, glyph7, glyph7};
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_EQ(ReadCell(image, view, cell, Scale), expected[cell]) << cell;
}

TEST(ModulePicture, OffDotsAreFaintlyVisible) {
    const TModuleView view = TextView("");
    const QImage image = DrawModule(view, Scale);
    const QRgb offDot = DotColour(image, view, 0, 3, 2);
    EXPECT_NE(offDot, GlassColour(image, view));
    // An off dot differs from the glass yet stays at gray 128 or above, so ReadCell does not take
    // it for a lit one.
    EXPECT_FALSE(DotIsDark(image, view, 0, 3, 2));
}

TEST(ModulePicture, BacklightLightsTheGlassYellowGreen) {
    TModuleView view = TextView("A");
    const QImage lit = DrawModule(view, Scale);
    view.backlightOn = false;
    const QImage unlit = DrawModule(view, Scale);
    const QColor litGlass(GlassColour(lit, view));
    const QColor unlitGlass(GlassColour(unlit, view));
    EXPECT_NE(litGlass, unlitGlass);
    EXPECT_GT(qGray(litGlass.rgb()), qGray(unlitGlass.rgb()));
    EXPECT_GT(litGlass.green(), litGlass.blue() + 64);
    // Without the backlight the off dots must still stay at gray 128 or above, or ReadCell would
    // set their bits and the glyph would not match.
    EXPECT_EQ(ReadCell(unlit, view, 0, Scale), CharacterRomRows('A'));
}

TEST(ModulePicture, DisplayOffShowsNoDots) {
    // Full blocks and a cursor would darken dots if the display-off flag were ignored for either.
    TModuleView view = TextView("\xFF\xFF\xFF");
    view.displayOn = false;
    view.cursorCell = 1;
    const QImage image = DrawModule(view, Scale);
    const QRgb glass = GlassColour(image, view);
    // Exact equality with the glass also rules out the faint off dots, which a darkness test would
    // let through.
    for (int cell = 0; cell < view.columns; ++cell)
        for (int row = 0; row < GlyphRowCount; ++row)
            for (int column = 0; column < GlyphColumns; ++column)
                ASSERT_EQ(DotColour(image, view, cell, row, column), glass) << cell;
}

TEST(ModulePicture, CursorUnderlinesItsCell) {
    TModuleView view = TextView("AB");
    view.cursorCell = 1;
    const QImage image = DrawModule(view, Scale);
    TGlyphRows expected = CharacterRomRows('B');
    // The cursor fills the cell's bottom row, all five dots, and leaves the glyph's other rows as
    // they are.
    expected[7] = 0x1F;
    EXPECT_EQ(ReadCell(image, view, 1, Scale), expected);
    EXPECT_EQ(ReadCell(image, view, 0, Scale), CharacterRomRows('A'));
}

TEST(ModulePicture, BlinkingCursorIsABlockInItsOnPhase) {
    TModuleView view = TextView("AB");
    view.cursorCell = 0;
    view.cursorBlinks = true;
    const TGlyphRows block = CharacterRomRows(0xFF);
    EXPECT_EQ(ReadCell(DrawModule(view, Scale), view, 0, Scale), block);
    // Passing false draws the off phase, where the letter must match exactly, without an underline
    // in its bottom row.
    EXPECT_EQ(ReadCell(DrawModule(view, Scale, false), view, 0, Scale), CharacterRomRows('A'));
}

// A 16x1 module's row is addressed as two halves of 8, but its 16 cells sit evenly spaced,
// as every other size's do.
TEST(ModulePicture, EveryModuleDrawsItsCellsEvenlySpaced) {
    // With seams each dot would start a run of its own, and a 16-column row of blocks would count
    // 80 starts instead of 16.
    constexpr int SeamlessScale = 2;
    for (const QString& name : ModuleNames()) {
        QString error;
        const auto module = TLcdModule::create(name, TFt232Port::DefaultClockFactor, 0, error);
        ASSERT_TRUE(module) << error.toStdString();
        const TModuleView view = BlockView(module->view());
        const QImage image = DrawModule(view, SeamlessScale);
        std::vector<int> rowTops;
        for (int row = 0; row < view.rows; ++row) {
            const QRect firstDot = DotRect(view, row * view.columns, 0, 0, SeamlessScale);
            const std::vector<int> starts = DarkRunStarts(image, firstDot.center().y());
            EXPECT_EQ(starts.size(), static_cast<std::size_t>(view.columns)) << name.toStdString();
            EXPECT_TRUE(EvenlySpaced(starts)) << name.toStdString() << " row " << row;
            rowTops.push_back(firstDot.top());
        }
        // EvenlySpaced can fail only from three entries up, so this checks something only on
        // modules with three or more rows.
        EXPECT_TRUE(EvenlySpaced(rowTops)) << name.toStdString();
    }
}

TEST(ModulePicture, SizeFollowsColumnsRowsAndScale) {
    const TModuleView small = TextView("", 16, 1);
    const TModuleView wide = TextView("", 20, 1);
    const TModuleView tall = TextView("", 16, 2);
    // Exact doubling means the margins and gaps scale along with the dots.
    EXPECT_EQ(ModulePictureSize(small, 8), ModulePictureSize(small, 4) * 2);
    EXPECT_EQ(DrawModule(small, 4).size(), ModulePictureSize(small, 4));
    EXPECT_GT(ModulePictureSize(wide).width(), ModulePictureSize(small).width());
    EXPECT_EQ(ModulePictureSize(wide).height(), ModulePictureSize(small).height());
    // A second row adds more than its own dot rows, which leaves room for a gap between the rows.
    EXPECT_GT(ModulePictureSize(tall).height(),
              ModulePictureSize(small).height() + GlyphRowCount * DefaultDotScale);
    for (const TModuleView& view : {small, wide, tall}) {
        const QRect picture(QPoint(0, 0), ModulePictureSize(view, Scale));
        const int lastCell = view.columns * view.rows - 1;
        // Row 7, column 4 is the bottom-right dot of the last cell, 31 on the 16x2 view, so a
        // picture cut short on the right or below fails here.
        EXPECT_TRUE(picture.contains(DotRect(view, lastCell, 7, 4, Scale))) << view.columns;
    }
}

TEST(ModulePicture, OddViewsDrawWithoutFault) {
    TModuleView shortCells = TextView("AB");
    // The view still claims its full width, so cell 1 has no code behind it and must come out
    // blank.
    shortCells.cells.resize(1);
    const QImage image = DrawModule(shortCells, Scale);
    EXPECT_EQ(ReadCell(image, shortCells, 0, Scale), CharacterRomRows('A'));
    EXPECT_EQ(ReadCell(image, shortCells, 1, Scale), TGlyphRows{});

    TModuleView none = TextView("");
    none.columns = -3;
    EXPECT_FALSE(DrawModule(none).isNull());
    EXPECT_TRUE(DotRect(none, 0, 0, 0).isEmpty());

    // A scale of 0 is drawn as 1.
    EXPECT_EQ(DrawModule(TextView("A"), 0).size(), ModulePictureSize(TextView("A"), 1));
    EXPECT_TRUE(DotRect(TextView("A"), 16, 0, 0).isEmpty());

    TModuleView huge = TextView("");
    // At five dots a cell, even one pixel per dot gives a width of 5 * 2^30, beyond a 32-bit int;
    // the result must be a null image.
    huge.columns = 1 << 30;
    huge.cells.clear();
    EXPECT_TRUE(DrawModule(huge).isNull());
}

TEST(ModulePicture, SavesAPngThatLoadsBackTheSame) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    const QString path = directory.filePath("module.png");
    const TModuleView view = TextView("ABC");
    QString error;
    ASSERT_TRUE(SaveModulePicture(view, path, error)) << error.toStdString();
    const QImage loaded(path, "png");
    // QImage equality also compares pixel formats, and a loaded PNG may come back in another one,
    // hence the conversion.
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), DrawModule(view));
}

TEST(ModulePicture, SaveFailuresSayWhy) {
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // The folder is never created, so the file cannot be opened.
    const QString path = directory.filePath("missing/module.png");
    QString error;
    EXPECT_FALSE(SaveModulePicture(TextView("ABC"), path, error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();

    // The picture fits the file's buffer: only its last flush meets the full disk.
    error.clear();
    EXPECT_FALSE(SaveModulePicture(TextView("ABC"), "/dev/full", error));
    EXPECT_TRUE(error.contains("/dev/full")) << error.toStdString();

    TModuleView huge = TextView("");
    huge.rows = 1 << 30;
    // Cleared so that text left by the previous failure cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(SaveModulePicture(huge, directory.filePath("huge.png"), error));
    EXPECT_TRUE(error.contains("too large")) << error.toStdString();
}

}  // namespace
