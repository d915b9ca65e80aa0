// Command-line options of ftlcd, parsed and checked before any window or device is touched.
#pragma once

#include "sim/module_geometry.h"

#include <QString>
#include <QStringList>

struct TAppOptions {
    bool simulate = false;
    // The simulated module's size; the window's two half-lines of 8 fit 16x1 exactly.
    QString module = DefaultModuleName;
    QString capturePath;
};

enum class TAppStart { Run, Help, Version, CheckMail, UsageError };

// Fills options from the arguments (without the program name). On Help and Version, message
// is the text to print; on UsageError, it says what is wrong.
TAppStart ParseAppOptions(const QStringList& arguments, TAppOptions& options, QString& message);
