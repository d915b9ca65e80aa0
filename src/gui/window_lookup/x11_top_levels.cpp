/*
 * Reads the window tree of an X display in batches: requests go out together, then the replies are
 * collected in the same order. ReadX11Roots builds one entry per screen, and ReReadX11ClientLists
 * later refreshes the entries marked as changed. X11FramedClients goes down from the windows it is
 * given, level by level, until it meets windows with WM_STATE. A window that is gone by the time
 * it is asked about counts as having no children.
 */
#include "gui/window_lookup/x11_top_levels.h"

#include "gui/window_lookup/x11_reply.h"

namespace {

// More clients than any window manager manages; the list is read in one request.
constexpr std::uint32_t MaxClientListLongs = 1 << 16;
// Frames hold their client at most this many levels down (fvwm: frame, parent, client).
constexpr int MaxFrameNesting = 3;

std::vector<xcb_window_t> Children(xcb_connection_t* connection, xcb_query_tree_cookie_t cookie) {
    const auto reply = TakeX11Reply(xcb_query_tree_reply, connection, cookie);
    if (!reply) return {};
    // The children lie inside the reply, which is freed on return, so they are copied out.
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

xcb_get_property_cookie_t RequestClientList(xcb_connection_t* connection, const TX11Atoms& atoms,
                                            xcb_window_t root) {
    return xcb_get_property(connection, false, root, atoms.netClientList, XCB_ATOM_WINDOW, 0,
                            MaxClientListLongs);
}

// None when the root has no client list: no EWMH window manager runs.
std::optional<std::vector<xcb_window_t>> ClientList(xcb_connection_t* connection,
                                                    xcb_get_property_cookie_t cookie) {
    const auto reply = TakeX11Reply(xcb_get_property_reply, connection, cookie);
    // A property of another type comes back with its real type and no value, and an absent one
    // with type None; both count as no list. An empty list of the right type is still a list.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32) return std::nullopt;
    const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // value_len counts items of the reply's format, here 32 bits each, so it is the number of
    // windows and not of bytes.
    return std::vector<xcb_window_t>(clients, clients + reply->value_len);
}

}  // namespace

std::vector<TX11Root> ReadX11Roots(xcb_connection_t* connection, const TX11Atoms& atoms) {
    struct TRootRequests {
        xcb_query_tree_cookie_t tree;
        xcb_get_property_cookie_t clientList;
    };
    std::vector<TX11Root> roots;
    std::vector<TRootRequests> requests;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen)) {
        const xcb_window_t root = screen.data->root;
        // The lookup's own mask on the root: other clients' masks there are theirs.
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &X11RootEvents);
        requests.push_back(
            {xcb_query_tree(connection, root), RequestClientList(connection, atoms, root)});
        roots.emplace_back().window = root;
    }
    // requests[i] belongs to roots[i]: the loop above adds to both once per screen.
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const std::vector<xcb_window_t> children = Children(connection, requests[i].tree);
        roots[i].children.insert(children.begin(), children.end());
        roots[i].clients = ClientList(connection, requests[i].clientList);
    }
    return roots;
}

void ReReadX11ClientLists(xcb_connection_t* connection, const TX11Atoms& atoms,
                          std::vector<TX11Root>& roots) {
    // The pointers into roots stay valid because the vector neither grows nor shrinks here.
    std::vector<std::pair<TX11Root*, xcb_get_property_cookie_t>> requests;
    for (TX11Root& root : roots)
        if (root.clientsChanged)
            requests.emplace_back(&root, RequestClientList(connection, atoms, root.window));
    for (const auto& [root, cookie] : requests) {
        root->clients = ClientList(connection, cookie);
        root->clientsChanged = false;
    }
}

TX11Frames X11FramedClients(xcb_connection_t* connection, const TX11Atoms& atoms,
                            std::vector<xcb_window_t> frames, TX11EventSelection& selection) {
    struct TRequests {
        xcb_get_property_cookie_t state;
        xcb_query_tree_cookie_t tree;
    };
    TX11Frames found;
    std::vector<xcb_window_t>& level = frames;
    // Depth 0 is the windows handed in. With fvwm the frame is at depth 0, its parent window at 1
    // and the client at 2; a client at depth 3 is still found, and anything deeper is not asked
    // about.
    for (int depth = 0; depth <= MaxFrameNesting && !level.empty(); ++depth) {
        std::vector<TRequests> requests;
        requests.reserve(level.size());
        for (const xcb_window_t window : level) {
            selection.Watch(window, X11FrameEvents);
            // A length of 0 fetches no value: the reply's type alone tells whether WM_STATE is
            // there.
            requests.push_back({xcb_get_property(connection, false, window, atoms.wmState,
                                                 XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
                                xcb_query_tree(connection, window)});
        }
        std::vector<xcb_window_t> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            found.visited.insert(level[i]);
            const auto state = TakeX11Reply(xcb_get_property_reply, connection, requests[i].state);
            if (state && state->type != XCB_ATOM_NONE) {
                // The search ends at a window with WM_STATE, so its children are not needed; the
                // reply already asked for must be discarded, or xcb would keep it.
                xcb_discard_reply(connection, requests[i].tree.sequence);
                // A window handed in with WM_STATE is a client itself, not a frame.
                if (depth > 0) found.clients.push_back(level[i]);
            } else {
                // Also reached when the window is gone: its tree request fails too and adds
                // nothing to the next level.
                const std::vector<xcb_window_t> children = Children(connection, requests[i].tree);
                next.insert(next.end(), children.begin(), children.end());
            }
        }
        level = std::move(next);
    }
    return found;
}
