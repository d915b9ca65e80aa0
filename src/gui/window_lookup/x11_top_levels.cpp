#include "gui/window_lookup/x11_top_levels.h"

#include "gui/window_lookup/x11_reply.h"

#include <algorithm>

namespace {

// More clients than any window manager manages; the list is read in one request.
constexpr std::uint32_t MaxClientListLongs = 1 << 16;
// Frames hold their client at most this many levels down (fvwm: frame, parent, client).
constexpr int MaxFrameNesting = 3;

std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_query_tree_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    const TX11Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(connection, cookie, &error));
    std::free(error);
    if (!reply) return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

// False when the root has no client list: no EWMH window manager runs.
bool AppendClientList(xcb_connection_t* connection, xcb_get_property_cookie_t cookie,
                      std::vector<xcb_window_t>& windows) {
    xcb_generic_error_t* error = nullptr;
    const TX11Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32) return false;
    const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    windows.insert(windows.end(), clients, clients + reply->value_len);
    return true;
}

}  // namespace

TX11TopLevels X11TopLevelWindows(xcb_connection_t* connection, const TX11Atoms& atoms) {
    struct TRootRequests {
        xcb_query_tree_cookie_t tree;
        xcb_get_property_cookie_t clientList;
    };
    std::vector<TRootRequests> requests;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen)) {
        const xcb_window_t root = screen.data->root;
        requests.push_back({xcb_query_tree(connection, root),
                            xcb_get_property(connection, false, root, atoms.netClientList,
                                             XCB_ATOM_WINDOW, 0, MaxClientListLongs)});
    }
    TX11TopLevels topLevels;
    std::vector<xcb_window_t>& windows = topLevels.windows;
    for (const TRootRequests& root : requests) {
        const std::vector<xcb_window_t> children = Children(connection, root.tree);
        windows.insert(windows.end(), children.begin(), children.end());
        if (!AppendClientList(connection, root.clientList, windows))
            topLevels.clientsListed = false;
    }
    std::sort(windows.begin(), windows.end());
    windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
    return topLevels;
}

std::vector<xcb_window_t> X11FramedClients(xcb_connection_t* connection, const TX11Atoms& atoms,
                                           std::vector<xcb_window_t> frames) {
    struct TRequests {
        xcb_get_property_cookie_t state;
        xcb_query_tree_cookie_t tree;
    };
    std::vector<xcb_window_t> clients;
    std::vector<xcb_window_t>& level = frames;
    for (int depth = 0; depth <= MaxFrameNesting && !level.empty(); ++depth) {
        std::vector<TRequests> requests;
        requests.reserve(level.size());
        for (const xcb_window_t window : level)
            requests.push_back({xcb_get_property(connection, false, window, atoms.wmState,
                                                 XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                                xcb_query_tree(connection, window)});
        std::vector<xcb_window_t> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            xcb_generic_error_t* error = nullptr;
            const TX11Reply<xcb_get_property_reply_t> state(
                xcb_get_property_reply(connection, requests[i].state, &error));
            std::free(error);
            if (state && state->type != XCB_ATOM_NONE) {
                xcb_discard_reply(connection, requests[i].tree.sequence);
                // A window handed in with WM_STATE is a client itself, not a frame.
                if (depth > 0) clients.push_back(level[i]);
            } else {
                const std::vector<xcb_window_t> children = Children(connection, requests[i].tree);
                next.insert(next.end(), children.begin(), children.end());
            }
        }
        level = std::move(next);
    }
    return clients;
}
