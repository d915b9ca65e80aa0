// The --module option both programs take: the emulated module's size, by its usual name.
#pragma once

#include <QString>

class TCommandLine;

// Declares --module SIZE on line; note, when given, ends its help.
void AddModuleOption(TCommandLine& line, const QString& note = QString());
// Sets moduleName when --module was given, or error when no module has that name.
bool ReadModuleOption(const TCommandLine& line, QString& moduleName, QString& error);
