// Compares window titles on an X display with a title: _NET_WM_NAME as UTF-8, and WM_NAME in
// whatever encoding the window wrote it (STRING, COMPOUND_TEXT, UTF8_STRING, the locale's),
// decoded by Xlib.
#pragma once

#include "gui/window_lookup/x11_atoms.h"

#include <string_view>
#include <vector>

struct _XDisplay;

struct TX11TitleScan {
    bool found = false;
    // The windows with neither property, until one was found: where a window manager's frames
    // are.
    std::vector<xcb_window_t> nameless;
};

// Whether _NET_WM_NAME or WM_NAME of one of windows equals title (UTF-8, not empty) exactly.
// All properties are asked for at once, then the replies read, so this costs one round trip.
// Windows that are gone by then simply do not match.
TX11TitleScan ScanX11Titles(_XDisplay* display, xcb_connection_t* connection,
                            const TX11Atoms& atoms, const std::vector<xcb_window_t>& windows,
                            std::string_view title);
