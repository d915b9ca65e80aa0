#include "gui/window_lookup/x11_window_lookup.h"

#include "gui/window_lookup/x11_title_match.h"
#include "gui/window_lookup/x11_top_levels.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>

#include <optional>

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

TX11WindowLookup::TX11WindowLookup(Display* display) : TX11WindowLookup(display, false) {}

TX11WindowLookup::TX11WindowLookup(Display* display, bool ownsDisplay)
    : FDisplay(display),
      FOwnsDisplay(ownsDisplay),
      FConnection(XGetXCBConnection(display)),
      FAtoms(InternX11Atoms(FConnection)) {}

std::unique_ptr<TX11WindowLookup> TX11WindowLookup::Open(const QByteArray& displayName) {
    Display* display = XOpenDisplay(displayName.constData());
    if (!display) return nullptr;
    XSetIOErrorExitHandler(display, KeepRunning, nullptr);
    return std::unique_ptr<TX11WindowLookup>(new TX11WindowLookup(display, true));
}

TX11WindowLookup::~TX11WindowLookup() {
    if (!FOwnsDisplay) return;
    const TLostConnectionSurvived survived;
    XCloseDisplay(FDisplay);
}

bool TX11WindowLookup::Exists(const QString& title) {
    if (title.isEmpty() || xcb_connection_has_error(FConnection)) return false;
    std::optional<TLostConnectionSurvived> survived;
    if (FOwnsDisplay) survived.emplace();
    const QByteArray utf8 = title.toUtf8();
    const std::string_view wanted(utf8.constData(), utf8.size());
    const TX11TopLevels topLevels = X11TopLevelWindows(FConnection, FAtoms);
    const TX11TitleScan scan =
        ScanX11Titles(FDisplay, FConnection, FAtoms, topLevels.windows, wanted);
    if (scan.found || topLevels.clientsListed) return scan.found;
    // A window manager without a client list (or none at all): its frames, if any, are
    // among the windows without a title, and the clients inside them count too.
    return ScanX11Titles(FDisplay, FConnection, FAtoms,
                         X11FramedClients(FConnection, FAtoms, scan.nameless), wanted)
        .found;
}
