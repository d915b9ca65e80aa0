/*
 * Exports one table, a version and a function that passes the view on to SaveModulePicture() and
 * returns its result.
 */
#include "cli/png/png_module.h"

#include "program_module/program_module.h"
#include "sim/picture/module_picture.h"

namespace {

bool SavePng(const TModuleView& view, const QString& path, QString& error) {
    return SaveModulePicture(view, path, error);
}

}  // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in the header is what makes it visible outside.
const TPngModule FtlcdPngModule{ModuleVersion, SavePng};
