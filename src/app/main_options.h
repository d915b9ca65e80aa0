// Command-line options of ftlcd, parsed and checked before any window or device is touched.
#pragma once

#include "command_line/command_line.h"
#include "sim/module_geometry.h"

#include <QString>
#include <QStringList>

struct TAppOptions {
    bool simulate = false;
    // The simulated module's size; the window's two half-lines of 8 fit 16x1 exactly.
    QString moduleName = DefaultModuleName;
    QString capturePath;
    // One mailbox check with the saved mail settings instead of the window.
    bool checkMail = false;
};

// Fills options from the arguments (without the program name). On Help and Version, message
// is the text to print; on UsageError, it says what is wrong.
TParseOutcome ParseAppOptions(const QStringList& arguments, TAppOptions& options, QString& message);
