// Whether the window's platform can be made: Qt's xcb and wayland platforms abort the program
// when their display server does not answer, with a hint to reinstall it.
#pragma once

#include <QString>

struct xcb_connection_t;

// Asks the display servers Qt's platform would start on, in Qt's order, before it is made.
// An X server that answers is held on to until Qt's platform is made: an X server resets
// when its last client leaves, and refuses connections meanwhile.
class TDisplayServerCheck {
  public:
    TDisplayServerCheck();
    ~TDisplayServerCheck();
    TDisplayServerCheck(const TDisplayServerCheck&) = delete;
    TDisplayServerCheck& operator=(const TDisplayServerCheck&) = delete;

    // Empty when one answers; else why not, for the user: no server named at all, or the ones
    // the platform would try that refused a connection. Platforms that need no server
    // (offscreen, vnc, linuxfb, ...) are taken as they are.
    const QString& problem() const { return FProblem; }

    // Qt's platform has a connection of its own: the check's goes.
    void platformMade();

  private:
    QString FProblem;
    xcb_connection_t* FConnection = nullptr;
};
