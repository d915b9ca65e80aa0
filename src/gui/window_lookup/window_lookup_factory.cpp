#include "gui/window_lookup/window_lookup_factory.h"

#include "gui/window_lookup/no_window_lookup.h"
#include "gui/window_lookup/x11_window_lookup.h"

#include <QtGlobal>

std::unique_ptr<TWindowLookup> MakeWindowLookup(const QGuiApplication& app) {
    const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->display()) return std::make_unique<TX11WindowLookup>(x11->display());
    // Qt on X11 without Xlib, on Wayland or offscreen: the mail client may still show its
    // windows on the X display named in DISPLAY.
    const QByteArray displayName = qgetenv("DISPLAY");
    if (displayName.isEmpty()) return std::make_unique<TNoWindowLookup>();
    if (auto own = TX11WindowLookup::Open(displayName)) return own;
    qWarning(
        "Cannot open the X display %s: the mail client's window will not be seen, and the "
        "mail watch counts every second",
        displayName.constData());
    return std::make_unique<TNoWindowLookup>();
}
