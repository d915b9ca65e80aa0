// Whether the window's platform can be made: Qt's xcb and wayland platforms abort the program
// when their display server does not answer, with a hint to reinstall it.
#pragma once

#include <QString>

// Empty when the display server Qt's platform will start on answers; else why not, for the
// user: no server named at all, or the ones the platform would try that refused a connection.
// Platforms that need no server (offscreen, vnc, linuxfb, ...) are taken as they are.
QString DisplayServerProblem();
