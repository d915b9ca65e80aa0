// What an emulated module shows, as one line of the watch's log: its rows, each without the
// blanks after its text and the blank rows after the last text left off, joined by " | ", then
// the backlight; "(blank)" for a module with no text. The custom glyphs read as the Polish letters
// the watch puts in them (its announcements load the glyph table); other cells as the module's text
// view has them.
#pragma once

#include "sim/module_view.h"

#include <QString>

QString ShownRows(const TModuleView& view);
