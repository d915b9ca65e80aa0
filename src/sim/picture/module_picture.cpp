/*
 * Draws a module view as an image and can save it as a PNG. Layout is worked out in dots and
 * turned into pixels only by DotRectAt, which both the drawing and DotRect use, so the rectangles
 * reported to a caller match those drawn. DrawModule paints from the back forward: bezel, glass,
 * then the dots of each cell. An empty size or a null image means the picture could not be made.
 */
#include "sim/picture/module_picture.h"

#include <QFile>
#include <QImageWriter>

#include <algorithm>

#include "sim/picture/character_rom.h"

namespace {

// Layout in dots.
constexpr int BezelDots = 4;
constexpr int GlassMarginDots = 4;
constexpr int CellGapDots = 1;
constexpr int RowGapDots = 2;

// Dots this large leave a one-pixel seam of glass between them, as the real matrix does.
constexpr int MinScaleWithSeam = 3;

struct TPalette {
    QRgb glass;
    QRgb dotOn;
    QRgb dotOff;
};

constexpr QRgb BezelColour = qRgb(0x22, 0x24, 0x22);
// Yellow-green transflective STN glass with the backlight on, grey-green with it off.
constexpr TPalette LitPalette = {qRgb(0xB4, 0xD0, 0x3C), qRgb(0x2C, 0x3A, 0x14),
                                 qRgb(0xA8, 0xC4, 0x38)};
constexpr TPalette UnlitPalette = {qRgb(0x8E, 0x9C, 0x82), qRgb(0x26, 0x2E, 0x22),
                                   qRgb(0x86, 0x93, 0x7B)};

// Beyond this many pixels a side the picture is refused rather than allocated.
constexpr qint64 MaxPictureSide = 32767;

// A scale of zero or less draws at one pixel a dot.
int EffectiveScale(int scale) {
    return std::max(scale, 1);
}
// Negative counts become 0, and the 64-bit result keeps the products made from it from being
// computed in int.
qint64 SafeCount(int count) {
    return std::max(count, 0);
}

qint64 MatrixWidthDots(const TModuleView& view) {
    const qint64 columns = SafeCount(view.columns);
    // Without this, no columns would give a width of -1, from the gap count. Sixteen columns give
    // 16 * 5 + 15 = 95 dots.
    if (columns == 0) return 0;
    return columns * GlyphColumns + (columns - 1) * CellGapDots;
}

qint64 MatrixHeightDots(const TModuleView& view) {
    const qint64 rows = SafeCount(view.rows);
    if (rows == 0) return 0;
    // Gaps lie only between rows: two rows give 2 * 8 + 2 = 18 dots.
    return rows * GlyphRowCount + (rows - 1) * RowGapDots;
}

constexpr int FrameDots = BezelDots + GlassMarginDots;

// Top-left dot of a cell, in dots from the picture's corner.
QPoint CellOriginDots(int column, int row) {
    // A cell's pitch is its glyph plus one gap. Column 1, row 1 starts at dot (8 + 6, 8 + 10) =
    // (14, 18).
    return {FrameDots + column * (GlyphColumns + CellGapDots),
            FrameDots + row * (GlyphRowCount + RowGapDots)};
}

QRect DotRectAt(QPoint dot, int scale) {
    // The seam comes off the right and bottom of the dot while the pitch stays at scale: at scale
    // 4 the dot (14, 18) is a 3-pixel square at (56, 72).
    const int side = scale >= MinScaleWithSeam ? scale - 1 : scale;
    return {dot.x() * scale, dot.y() * scale, side, side};
}

void Fill(QImage& image, const QRect& rect, QRgb colour) {
    // Clipping keeps the row writes inside the image. A rectangle wholly outside leaves bottom
    // above top, and the loop does not run.
    const QRect clipped = rect.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        // Valid only for a 32-bit format such as the RGB32 image DrawModule makes.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // right() is the last pixel inside the rectangle, while std::fill wants the end past it,
        // hence the + 1.
        std::fill(line + clipped.left(), line + clipped.right() + 1, colour);
    }
}

TGlyphRows CellGlyph(const TModuleView& view, std::uint8_t code) {
    if (!IsCgramCode(code)) return CharacterRomRows(code, view.rom);
    TGlyphRows rows{};
    // Codes 8-15 repeat glyphs 0-7: code 0x0A is glyph 2, whose rows start at byte 16.
    const int first = (code % CgramGlyphCount) * GlyphRowCount;
    for (int row = 0; row < GlyphRowCount; ++row) rows[row] = view.cgram[first + row];
    return rows;
}

// What the cell shows, cursor included.
TGlyphRows ShownRows(const TModuleView& view, int cell, bool blinkPhaseOn) {
    const auto index = static_cast<std::size_t>(cell);
    // A view with fewer codes than columns * rows is drawn with spaces for the rest.
    TGlyphRows rows = CellGlyph(view, index < view.cells.size() ? view.cells[index] : ' ');
    constexpr std::uint8_t AllDots = (1u << GlyphColumns) - 1;
    // A cursorCell of -1 matches no cell, as cells count from 0.
    if (cell == view.cursorCell) {
        // A steady cursor fills the bottom row. A blinking one has no underline here: the cell
        // alternates between a full block and its plain glyph.
        if (!view.cursorBlinks)
            rows[GlyphRowCount - 1] = AllDots;
        else if (blinkPhaseOn)
            rows.fill(AllDots);
    }
    return rows;
}

void DrawCell(QImage& image, const TModuleView& view, int cell, int scale, bool blinkPhaseOn) {
    const TPalette& palette = view.backlightOn ? LitPalette : UnlitPalette;
    // Divides by the columns, so it must not be called for a view without any; DrawModule's loop
    // then has no cells.
    const QPoint origin = CellOriginDots(cell % view.columns, cell / view.columns);
    const TGlyphRows rows = ShownRows(view, cell, blinkPhaseOn);
    for (int row = 0; row < GlyphRowCount; ++row) {
        for (int column = 0; column < GlyphColumns; ++column) {
            // Bit 4 is the leftmost dot, so column 0 shifts by 4 and column 4 by 0. Higher bits of
            // a CGRAM byte are never looked at.
            const bool on = (rows[row] >> (GlyphColumns - 1 - column)) & 1u;
            // Dots that are off are painted as well, a shade darker than the glass, so the matrix
            // stays visible.
            Fill(image, DotRectAt(origin + QPoint(column, row), scale),
                 on ? palette.dotOn : palette.dotOff);
        }
    }
}

}  // namespace

QSize ModulePictureSize(const TModuleView& view, int scale) {
    const qint64 s = EffectiveScale(scale);
    const qint64 frames = qint64{2} * FrameDots;
    const qint64 width = (MatrixWidthDots(view) + frames) * s;
    const qint64 height = (MatrixHeightDots(view) + frames) * s;
    // Checked before narrowing to int. A 16x2 module at scale 4 is (95 + 16) * 4 = 444 by (18 +
    // 16) * 4 = 136 pixels.
    if (width > MaxPictureSide || height > MaxPictureSide) return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

QRect DotRect(const TModuleView& view, int cell, int dotRow, int dotColumn, int scale) {
    const bool visible = cell >= 0 && cell < SafeCount(view.columns) * SafeCount(view.rows);
    // The visibility test also rules out zero columns before the division below. The dot row and
    // column are not checked.
    if (!visible || ModulePictureSize(view, scale).isEmpty()) return {};
    const QPoint origin = CellOriginDots(cell % view.columns, cell / view.columns);
    return DotRectAt(origin + QPoint(dotColumn, dotRow), EffectiveScale(scale));
}

QImage DrawModule(const TModuleView& view, int scale, bool blinkPhaseOn) {
    const int s = EffectiveScale(scale);
    const QSize size = ModulePictureSize(view, s);
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_RGB32);
    // QImage is null when its memory could not be allocated; callers see the same result as for a
    // refused size.
    if (image.isNull()) return image;
    image.fill(BezelColour);
    const int glassInset = BezelDots * s;
    // The glass goes down before the dots, as it shows through the gaps between cells and the
    // seams between dots.
    Fill(image, image.rect().adjusted(glassInset, glassInset, -glassInset, -glassInset),
         (view.backlightOn ? LitPalette : UnlitPalette).glass);
    // A switched-off controller drives no segment: the glass stays clear.
    if (!view.displayOn) return image;
    // The size check above keeps this product small.
    const int cellCount = static_cast<int>(SafeCount(view.columns) * SafeCount(view.rows));
    for (int cell = 0; cell < cellCount; ++cell) DrawCell(image, view, cell, s, blinkPhaseOn);
    return image;
}

bool SaveModulePicture(const TModuleView& view, const QString& path, QString& error, int scale) {
    const QImage image = DrawModule(view, scale);
    if (image.isNull()) {
        error = QStringLiteral("the picture of a %1x%2 module is too large to draw")
                    .arg(view.columns)
                    .arg(view.rows);
        return false;
    }
    // Sets the error and returns false, so each failing step below can report and leave in one
    // statement.
    const auto failed = [&](const QString& why) {
        error = QStringLiteral("cannot write the picture to %1: %2").arg(path, why);
        return false;
    };
    // Written through a file of our own: the writer leaves the last bytes in the file's
    // buffer, and only closing the file tells whether they reached the disk.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return failed(file.errorString());
    // The format is named here, so the file is a PNG whatever the extension in path.
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) return failed(writer.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError) return failed(file.errorString());
    return true;
}
