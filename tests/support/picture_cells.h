// Reads the cell layout back from a module picture, without the picture's own arithmetic:
// along one pixel row, where each run of dark pixels begins. Drawn without seams between dots
// (a scale of 1 or 2), a cell that shows a full block is one run. And a cell's dots, read at
// the places the picture says it paints them.
#pragma once

#include "sim/module_view.h"
#include "sim/picture/character_rom.h"
#include "sim/picture/module_picture.h"

#include <QImage>
#include <vector>

// A view of the module's size with every cell a full block (code 0xFF), lit and switched on.
inline TModuleView BlockView(TModuleView view) {
    view.cells.assign(static_cast<std::size_t>(view.columns * view.rows), 0xFF);
    view.displayOn = true;
    view.backlightOn = true;
    view.cursorCell = -1;
    return view;
}

// The bezel at either edge is dark too, and left out.
inline std::vector<int> DarkRunStarts(const QImage& image, int y) {
    std::vector<int> starts;
    const auto dark = [&](int x) { return qGray(image.pixel(x, y)) < 128; };
    int x = 0;
    while (x < image.width() && dark(x)) ++x;
    while (x < image.width()) {
        while (x < image.width() && !dark(x)) ++x;
        const int start = x;
        while (x < image.width() && dark(x)) ++x;
        if (start < image.width() && x < image.width()) starts.push_back(start);
    }
    return starts;
}

// True when the runs stand at one pitch.
inline bool EvenlySpaced(const std::vector<int>& starts) {
    for (std::size_t i = 2; i < starts.size(); ++i) {
        if (starts[i] - starts[i - 1] != starts[1] - starts[0]) return false;
    }
    return true;
}

// The cell's dots as the picture drawn at scale shows them: dark or not at each dot's centre.
inline TGlyphRows ReadCell(const QImage& image, const TModuleView& view, int cell, int scale) {
    TGlyphRows rows{};
    for (int row = 0; row < GlyphRowCount; ++row)
        for (int column = 0; column < GlyphColumns; ++column)
            if (qGray(image.pixel(DotRect(view, cell, row, column, scale).center())) < 128)
                rows[row] |= 1u << (GlyphColumns - 1 - column);
    return rows;
}
