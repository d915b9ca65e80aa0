// ftlcd-send's --png in a shared module of its own: the picture code needs Qt Gui, which a run
// without --png has no use for and should not spend its start loading.
#pragma once

#include "sim/module_view.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>

inline constexpr char PngModuleSymbol[] = "FtlcdPngModule";

// Writes the module's picture as a PNG at path; on failure says why in error.
using TSavePng = bool(const TModuleView& view, const QString& path, QString& error);

// The module's entry (program_module.h).
struct TPngModule {
    std::uint32_t version;
    TSavePng* save;
};
extern "C" Q_DECL_EXPORT const TPngModule FtlcdPngModule;
