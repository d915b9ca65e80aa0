// A window's titles on an X display: _NET_WM_NAME as UTF-8, and WM_NAME in whatever encoding
// the window wrote it (STRING, COMPOUND_TEXT, UTF8_STRING, the locale's), decoded by Xlib.
#pragma once

#include "gui/window_lookup/x11_atoms.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

// Far more than any title holds; no more of a property is read.
inline constexpr std::size_t MaxX11TitleBytes = std::size_t{64} * 1024;

struct TX11Titles {
    // Each property's value as UTF-8; none where it is absent, cannot be decoded, or is too
    // long to be anyone's title (over MaxX11TitleBytes).
    std::optional<std::string> netWmName;
    std::optional<std::string> wmName;
    // Whether the window has either property at all: a window manager's frames have neither.
    bool named = false;

    // Exactly title (UTF-8, not empty) in either property.
    bool Is(std::string_view title) const {
        return !title.empty() && (netWmName == title || wmName == title);
    }
};

// The titles of windows, in their order. All properties are asked for at once, then the replies
// read, so this costs one round trip. A window that is gone by then has no title.
std::vector<TX11Titles> ReadX11Titles(_XDisplay* display, xcb_connection_t* connection,
                                      const TX11Atoms& atoms,
                                      const std::vector<xcb_window_t>& windows);
