#include "gui/window_lookup/window_lookup_factory.h"

#include "gui/window_lookup/no_window_lookup.h"
#include "gui/window_lookup/x11_window_lookup.h"

#include <QtGlobal>

namespace {

// Qt's own display when it runs on X11 through Xlib. Otherwise (Qt on X11 without Xlib, on
// Wayland or offscreen) the mail client may still show its windows on the X display named in
// DISPLAY.
QByteArray X11DisplayName(const QGuiApplication& app) {
    const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->display()) return TX11WindowLookup::NameOf(x11->display());
    return qgetenv("DISPLAY");
}

}  // namespace

std::unique_ptr<TWindowLookup> MakeWindowLookup(const QGuiApplication& app) {
    const QByteArray displayName = X11DisplayName(app);
    if (displayName.isEmpty()) return std::make_unique<TNoWindowLookup>();
    if (auto own = TX11WindowLookup::Open(displayName)) return own;
    qWarning(
        "Cannot open the X display %s: the mail client's window will not be seen, and the "
        "mail watch counts every second",
        displayName.constData());
    return std::make_unique<TNoWindowLookup>();
}
