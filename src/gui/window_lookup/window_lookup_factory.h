// The lookup for the platform the application runs on.
#pragma once

#include "gui/window_lookup/window_lookup.h"

#include <QGuiApplication>
#include <memory>

// On X11, a lookup on the application's own X connection. Elsewhere (Wayland, offscreen) with
// DISPLAY set, one on a connection of its own to that display, e.g. XWayland's, where X
// clients such as the mail client show their windows. Otherwise, or when that display cannot
// be opened (with a warning), a lookup that finds nothing. The lookup must not outlive app.
std::unique_ptr<TWindowLookup> MakeWindowLookup(const QGuiApplication& app);
