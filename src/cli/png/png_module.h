// ftlcd-send's --png in a shared module of its own: the picture code needs Qt Gui, which a run
// without --png has no use for and should not spend its start loading.
#pragma once

#include "sim/module_view.h"

#include <QString>

inline constexpr char SavePngSymbol[] = "FtlcdSavePng";

// Writes the module's picture as a PNG at path; on failure says why in error.
using TSavePng = bool(const TModuleView& view, const QString& path, QString& error);
extern "C" TSavePng FtlcdSavePng;
