// The windows that count as top-level on an X display: every child of a root window (all of
// them when no window manager runs, and unmanaged ones when one does), and the client windows
// a reparenting window manager has put into its frames.
#pragma once

#include "gui/window_lookup/x11_atoms.h"

#include <vector>

struct TX11TopLevels {
    // The roots' children and the clients of an EWMH window manager (_NET_CLIENT_LIST), each
    // once, in no particular order; empty when the connection has failed.
    std::vector<xcb_window_t> windows;
    // False when some root has no client list: a window manager may still frame clients
    // there, and only X11FramedClients finds them.
    bool clientsListed = true;
};

// In one round trip.
TX11TopLevels X11TopLevelWindows(xcb_connection_t* connection, const TX11Atoms& atoms);

// The client windows inside frames, as the ICCCM tells them from the frame's own windows: those
// with WM_STATE. One round trip per level of nesting, a few at most.
std::vector<xcb_window_t> X11FramedClients(xcb_connection_t* connection, const TX11Atoms& atoms,
                                           std::vector<xcb_window_t> frames);
