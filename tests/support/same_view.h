// Two modules show the same thing: every cell, CGRAM, and the display, backlight and cursor.
#pragma once

#include "sim/module_view.h"

#include <gtest/gtest.h>

inline void ExpectSameView(const TModuleView& got, const TModuleView& want) {
    EXPECT_EQ(got.cells, want.cells);
    EXPECT_EQ(got.cgram, want.cgram);
    EXPECT_EQ(got.displayOn, want.displayOn);
    EXPECT_EQ(got.backlightOn, want.backlightOn);
    EXPECT_EQ(got.cursorCell, want.cursorCell);
}
