// A lit, switched-on module view showing text from the first cell, spaces after it.
#pragma once

#include "sim/module_view.h"

#include <algorithm>
#include <string_view>

inline TModuleView TextView(std::string_view text, int columns = 16, int rows = 1) {
    TModuleView view;
    view.columns = columns;
    view.rows = rows;
    view.cells.assign(static_cast<std::size_t>(columns * rows), ' ');
    std::copy(text.begin(), text.end(), view.cells.begin());
    view.displayOn = true;
    view.backlightOn = true;
    return view;
}
