#include "gui/window_lookup/x11_window_lookup.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>

namespace {

int IgnoreLostConnection(Display*) {
    return 0;
}
void KeepRunning(Display*, void*) {}

// Xlib's default answer to a lost connection is to print a message and end the process; on a
// display of the lookup's own that must not happen. The handler is process-wide, so it is
// swapped in only while the lookup calls Xlib.
class TLostConnectionSurvived {
  public:
    TLostConnectionSurvived() : FPrevious(XSetIOErrorHandler(IgnoreLostConnection)) {}
    TLostConnectionSurvived(const TLostConnectionSurvived&) = delete;
    TLostConnectionSurvived& operator=(const TLostConnectionSurvived&) = delete;
    ~TLostConnectionSurvived() { XSetIOErrorHandler(FPrevious); }

  private:
    XIOErrorHandler FPrevious;
};

}  // namespace

TX11WindowLookup::TX11WindowLookup(Display* display)
    : FDisplay(display),
      FConnection(XGetXCBConnection(display)),
      FCache(display, FConnection),
      FIncoming(FConnection) {}

std::unique_ptr<TX11WindowLookup> TX11WindowLookup::Open(const QByteArray& displayName) {
    Display* display = XOpenDisplay(displayName.constData());
    if (!display) return nullptr;
    XSetIOErrorExitHandler(display, KeepRunning, nullptr);
    // The cache reads the events through xcb; Xlib only decodes titles.
    XSetEventQueueOwner(display, XCBOwnsEventQueue);
    return std::unique_ptr<TX11WindowLookup>(new TX11WindowLookup(display));
}

QByteArray TX11WindowLookup::NameOf(Display* display) {
    return DisplayString(display);
}

void TX11WindowLookup::TCloseDisplay::operator()(Display* display) const {
    const TLostConnectionSurvived survived;
    XCloseDisplay(display);
}

bool TX11WindowLookup::Exists(const QString& title) {
    if (title.isEmpty() || xcb_connection_has_error(FConnection)) return false;
    if (FIncoming.Maybe()) {
        const TLostConnectionSurvived survived;
        if (FCache.Update()) FFound.reset();
        // What the cache holds from before the server went away is no longer so.
        if (xcb_connection_has_error(FConnection)) return false;
        FIncoming.Read();
    }
    // The watch asks for the same title every second: it is converted once.
    if (title != FAskedTitle) {
        FAskedTitle = title;
        FAskedUtf8 = title.toUtf8();
        FFound.reset();
    }
    if (!FFound)
        FFound = FCache.HasTitle(std::string_view(FAskedUtf8.constData(), FAskedUtf8.size()));
    return *FFound;
}
