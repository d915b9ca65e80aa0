// The --module option both programs take: the emulated module's size, by its usual name.
#pragma once

#include <QString>

// "16x1 (default), 16x2, ...", for the option's help.
QString ModuleSizesHelp();
// Sets moduleName, or error when no module has that name.
bool ParseModuleOption(const QString& value, QString& moduleName, QString& error);
