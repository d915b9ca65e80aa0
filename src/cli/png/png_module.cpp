/*
 * Exports the picture writer under an unmangled name, so that savePicture() can find it by its
 * SavePngSymbol text.
 */
#include "cli/png/png_module.h"

#include "sim/picture/module_picture.h"

extern "C" Q_DECL_EXPORT bool FtlcdSavePng(const TModuleView& view, const QString& path,
                                           QString& error) {
    return SaveModulePicture(view, path, error);
}
