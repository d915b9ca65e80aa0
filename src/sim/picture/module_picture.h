// A picture of a character LCD module as it looks: lit or unlit glass, dark dots, the faint
// unlit dots of an STN panel, evenly spaced cells and rows (however the controller addresses
// them), and a bezel around it.
// Drawn pixel by pixel, so it needs no QGuiApplication.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include "sim/module_view.h"

// Picture pixels per LCD dot.
constexpr int DefaultDotScale = 4;

// Size of the picture of the view's module; a scale below 1 counts as 1.
QSize ModulePictureSize(const TModuleView& view, int scale = DefaultDotScale);

// Where dot (dotRow 0-7, dotColumn 0-4) of visible cell `cell` (row by row) is painted; empty
// for a cell the module does not have.
QRect DotRect(const TModuleView& view, int cell, int dotRow, int dotColumn,
              int scale = DefaultDotScale);

// The module showing the view. A blinking cursor is a solid block in its on phase (the default,
// as a still picture shows it) and the plain character in its off phase. Cells the view lacks
// draw blank; a picture too large to allocate comes back null.
QImage DrawModule(const TModuleView& view, int scale = DefaultDotScale, bool blinkPhaseOn = true);

// Writes DrawModule(view, scale) as a PNG; on failure says why in `error` and returns false.
bool SaveModulePicture(const TModuleView& view, const QString& path, QString& error,
                       int scale = DefaultDotScale);
