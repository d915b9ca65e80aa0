#include "command_line/module_option.h"

#include "command_line/command_line.h"
#include "sim/module_geometry.h"

QString ModuleSizesHelp() {
    QStringList sizes = ModuleNames();
    for (QString& size : sizes) {
        if (size == DefaultModuleName) size += " (default)";
    }
    return Alternatives(sizes);
}

bool ParseModuleOption(const QString& value, QString& moduleName, QString& error) {
    if (FindModuleGeometry(value) == nullptr) {
        error = "--module must be one of " + Alternatives(ModuleNames()) + ", not " +
                QuotedStart(value);
        return false;
    }
    moduleName = value;
    return true;
}
