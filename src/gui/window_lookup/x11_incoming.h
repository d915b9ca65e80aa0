// Whether the lookup's X connection may have brought something the lookup has not read, as the
// thread's event loop tells it (a socket notifier on the connection): so a lookup with nothing
// new makes no system call at all. Where the thread has no event loop nothing tells, and there
// may always be something.
#pragma once

#include <xcb/xcb.h>
#include <QSocketNotifier>

#include <memory>

class TX11Incoming {
  public:
    explicit TX11Incoming(xcb_connection_t* connection);

    // Until the first Read, and after the event loop saw the connection readable.
    bool Maybe() const { return !FNotifier || FArrived; }
    // Everything that had come is read: what comes next is told again.
    void Read();

  private:
    std::unique_ptr<QSocketNotifier> FNotifier;
    bool FArrived = true;
};
