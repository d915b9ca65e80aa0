/*
 * Declares the module size option and checks its value against the table of known modules. The
 * help, the check and the error all draw on that table, so a new module there needs no change
 * here.
 */
#include "command_line/module_option.h"

#include "command_line/command_line.h"
#include "module/module_geometry.h"

namespace {

constexpr char ModuleOption[] = "module";

// "16x1 (default), 16x2, ...", for the option's help.
QString ModuleSizesHelp() {
    QStringList sizes = ModuleNames();
    for (QString& size : sizes) {
        // Only the default's entry is marked; the names are a local copy, so the mark never
        // reaches the lookup.
        if (size == DefaultModuleName) size += " (default)";
    }
    return Alternatives(sizes);
}

}  // namespace

void AddModuleOption(TCommandLine& line, const QString& note) {
    line.addValue(ModuleOption, "SIZE",
                  "the display module, columns x rows: " + ModuleSizesHelp() +
                      (note.isEmpty() ? QString() : "; " + note));
}

bool ReadModuleOption(const TCommandLine& line, std::optional<QString>& moduleName,
                      QString& error) {
    // An option not given is no error: moduleName stays as it was.
    if (!line.isSet(ModuleOption)) return true;
    const QString value = line.value(ModuleOption);
    if (FindModuleGeometry(value) == nullptr) {
        error = "--module must be one of " + Alternatives(ModuleNames()) + ", not " +
                QuotedStart(value);
        return false;
    }
    moduleName = value;
    return true;
}
