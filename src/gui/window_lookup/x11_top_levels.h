// The windows that count as top-level on an X display: every child of a root window (all of
// them when no window manager runs, and unmanaged ones when one does), and the client windows
// a reparenting window manager has put into its frames. Each read watches first what it reads,
// so that a change after the read still shows as an event.
#pragma once

#include "gui/window_lookup/x11_atoms.h"
#include "gui/window_lookup/x11_event_selection.h"

#include <optional>
#include <unordered_set>
#include <vector>

// What a root's own events tell: the windows created, destroyed and reparented among its
// children, and changes of its properties.
inline constexpr std::uint32_t X11RootEvents =
    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

struct TX11Root {
    xcb_window_t window = XCB_WINDOW_NONE;
    std::unordered_set<xcb_window_t> children;
    // The clients of an EWMH window manager (_NET_CLIENT_LIST); none where no such window
    // manager runs, and frames hold their clients unlisted.
    std::optional<std::vector<xcb_window_t>> clients;
    // The client list has changed since it was read.
    bool clientsChanged = false;
};

// Every screen's root, watched with X11RootEvents, with its children and client list. In one
// round trip; with no children and no client list when the connection has failed.
std::vector<TX11Root> ReadX11Roots(xcb_connection_t* connection, const TX11Atoms& atoms);

// Reads again the client lists of the roots marked clientsChanged, in one round trip.
void ReReadX11ClientLists(xcb_connection_t* connection, const TX11Atoms& atoms,
                          std::vector<TX11Root>& roots);

// What events inside frames tell: windows coming and going in them, and WM_STATE changing.
inline constexpr std::uint32_t X11FrameEvents =
    XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

struct TX11Frames {
    // The client windows inside the frames, as the ICCCM tells them from the frame's own
    // windows: those with WM_STATE.
    std::vector<xcb_window_t> clients;
    // Every window looked at on the way, frames, their own windows and clients, each watched
    // with X11FrameEvents.
    std::unordered_set<xcb_window_t> visited;
};

// The clients inside frames (windows without a title among a root's children), a few levels
// down at most. One round trip per level of nesting.
TX11Frames X11FramedClients(xcb_connection_t* connection, const TX11Atoms& atoms,
                            std::vector<xcb_window_t> frames, TX11EventSelection& selection);
