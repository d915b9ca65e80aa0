// The display component's text layout that fits a module: which LineLength, DoubleLine and
// LinesNum put a text's characters on the module's cells in reading order.
#pragma once

#include "module/module_geometry.h"

#include <QtGlobal>

struct TTextLayout {
    qint32 lineLength;
    bool doubleLine;
    qint32 linesNum;
    bool operator==(const TTextLayout&) const = default;
};

TTextLayout TextLayoutFor(const TModuleGeometry& module);
