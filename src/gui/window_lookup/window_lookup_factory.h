// The lookup for the platform the application runs on.
#pragma once

#include "gui/window_lookup/window_lookup.h"

#include <QGuiApplication>
#include <memory>

// A lookup on a connection of its own to an X display: on X11 the one Qt uses, elsewhere
// (Wayland, offscreen) with DISPLAY set that one, e.g. XWayland's, where X clients such as the
// mail client show their windows. Otherwise, or when that display cannot be opened (with a
// warning), a lookup that finds nothing.
std::unique_ptr<TWindowLookup> MakeWindowLookup(const QGuiApplication& app);
