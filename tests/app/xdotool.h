// A user's clicks on ftlcd's window, sent with xdotool to an X server of the test's own.
#pragma once

#include "test_display.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Each step a test waits for: xdotool's, the program's.
inline constexpr int StepMs = 10000;

// The environment a program runs in on display through Qt's X platform.
inline QProcessEnvironment OnDisplay(const TTestDisplay& display) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("DISPLAY", QString::fromStdString(display.Name()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
}

// Runs xdotool on the display; returns the first line it printed (a window id, for a search).
inline QString Xdotool(const QProcessEnvironment& environment, const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment);
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForFinished(StepMs)) return {};
    return QString::fromUtf8(xdotool.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}
