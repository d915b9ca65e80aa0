// The --module option both programs take: the display module's size, by its usual name.
#pragma once

#include <QString>
#include <optional>

class TCommandLine;

// Declares --module SIZE on line; note, when given, ends its help.
void AddModuleOption(TCommandLine& line, const QString& note = QString());
// Sets moduleName when --module was given; false with error set when no module has that name.
bool ReadModuleOption(const TCommandLine& line, std::optional<QString>& moduleName, QString& error);
