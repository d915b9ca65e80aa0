/*
 * Puts windows on an X display and changes them through one xcb connection, separate from that of
 * the lookup under test. Each change is sent as requests and ended with Sync, so it has taken
 * effect in the server when the method returns. A window manager is a further client that reacts
 * in its own time, which Sync does not cover; the waits therefore poll the window's parent and the
 * root's client list until it has acted.
 */
#include "test_windows.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// Holds for one wait; WaitUntilManaged starts it anew for each window.
constexpr auto ManageTimeout = std::chrono::seconds(30);
constexpr auto ManagePoll = std::chrono::milliseconds(5);
constexpr std::uint16_t WindowSize = 100;
constexpr std::uint32_t WmStateNormal = 1;

// Two of the three properties share WM_NAME, so only the type from EncodingName tells them apart.
const char* PropertyName(TTitleProperty property) {
    return property == TTitleProperty::NetWmName ? "_NET_WM_NAME" : "WM_NAME";
}

const char* EncodingName(TTitleProperty property) {
    switch (property) {
        case TTitleProperty::NetWmName:
            return "UTF8_STRING";
        case TTitleProperty::WmNameCompoundText:
            return "COMPOUND_TEXT";
        case TTitleProperty::WmNameString:
            return "STRING";
    }
    throw std::logic_error("unknown title property");
}

}  // namespace

TTestWindows::TTestWindows(const std::string& display)
    : FConnection(xcb_connect(display.c_str(), nullptr)) {
    // xcb_connect returns a connection object even on failure, and it must still be released. The
    // destructor does not run when the constructor throws, so that happens here.
    if (xcb_connection_has_error(FConnection)) {
        xcb_disconnect(FConnection);
        throw std::runtime_error("cannot connect to " + display);
    }
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
}

TTestWindows::~TTestWindows() {
    xcb_disconnect(FConnection);
}

xcb_atom_t TTestWindows::Atom(const std::string& name) {
    // false creates an atom that does not exist yet, so a name no client has used before works
    // too.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, false, name.size(), name.c_str()), nullptr);
    if (!reply) throw std::runtime_error("cannot intern " + name);
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The server handles a connection's requests in order, so the reply to this one shows that those
// before it are done. The focus itself is of no interest.
void TTestWindows::Sync() {
    std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
}

xcb_window_t TTestWindows::CreateUntitled(xcb_window_t parent) {
    const xcb_window_t window = xcb_generate_id(FConnection);
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, window,
                      parent == XCB_WINDOW_NONE ? FRoot : parent, 0, 0, WindowSize, WindowSize, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Under a window manager, mapping a child of the root is redirected to it, so the window may
    // not be mapped or framed yet after Sync.
    xcb_map_window(FConnection, window);
    Sync();
    return window;
}

// The window is mapped first and titled afterwards, so other clients can see it without a title
// for a moment.
xcb_window_t TTestWindows::Create(const TTitle& title, xcb_window_t parent) {
    const xcb_window_t window = CreateUntitled(parent);
    Rename(window, title);
    return window;
}

void TTestWindows::Rename(xcb_window_t window, const TTitle& title) {
    // Both go, whichever was set: a window renamed from _NET_WM_NAME to COMPOUND_TEXT keeps
    // WM_NAME alone.
    for (const char* other : {"_NET_WM_NAME", "WM_NAME"})
        xcb_delete_property(FConnection, window, Atom(other));
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window,
                        Atom(PropertyName(title.property)), Atom(EncodingName(title.property)), 8,
                        title.bytes.size(), title.bytes.data());
    Sync();
}

void TTestWindows::Destroy(xcb_window_t window) {
    xcb_destroy_window(FConnection, window);
    Sync();
}

void TTestWindows::Unmap(xcb_window_t window) {
    xcb_unmap_window(FConnection, window);
    Sync();
}

void TTestWindows::Reparent(xcb_window_t window, xcb_window_t parent) {
    xcb_reparent_window(FConnection, window, parent, 0, 0);
    Sync();
}

void TTestWindows::DeleteProperty(xcb_window_t window, const std::string& name) {
    xcb_delete_property(FConnection, window, Atom(name));
    Sync();
}

void TTestWindows::MarkManaged(xcb_window_t window) {
    // WM_STATE holds two 32-bit items, the state and the icon window, and serves as its own type.
    const std::uint32_t state[] = {WmStateNormal, XCB_WINDOW_NONE};
    const xcb_atom_t wmState = Atom("WM_STATE");
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state);
    Sync();
}

// An empty vector leaves the property in place with no items, which is not the same as deleting
// it.
void TTestWindows::SetClientList(const std::vector<xcb_window_t>& clients) {
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FRoot, Atom("_NET_CLIENT_LIST"),
                        XCB_ATOM_WINDOW, 32, clients.size(), clients.data());
    Sync();
}

std::string TTestWindows::PropertyType(xcb_window_t window, const std::string& name) {
    // A length of 0 asks for the type without the value; an absent property is reported with type
    // None.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        FConnection,
        xcb_get_property(FConnection, false, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr);
    std::string type;
    if (property && property->type != XCB_ATOM_NONE) {
        xcb_get_atom_name_reply_t* atomName = xcb_get_atom_name_reply(
            FConnection, xcb_get_atom_name(FConnection, property->type), nullptr);
        if (atomName)
            type.assign(xcb_get_atom_name_name(atomName), xcb_get_atom_name_name_length(atomName));
        std::free(atomName);
    }
    std::free(property);
    return type;
}

// XCB_WINDOW_NONE for a window that no longer exists, and for the root itself.
xcb_window_t TTestWindows::Parent(xcb_window_t window) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, window), nullptr);
    const xcb_window_t parent = tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
    std::free(tree);
    return parent;
}

bool TTestWindows::IsListed(xcb_window_t window) {
    const xcb_atom_t clientList = Atom("_NET_CLIENT_LIST");
    // The length counts 32-bit units, so up to 65535 windows are read. An absent list gives
    // value_len 0 and finds nothing.
    xcb_get_property_reply_t* clients = xcb_get_property_reply(
        FConnection,
        xcb_get_property(FConnection, false, FRoot, clientList, XCB_ATOM_WINDOW, 0, UINT16_MAX),
        nullptr);
    bool listed = false;
    if (clients) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(clients));
        listed = std::find(ids, ids + clients->value_len, window) != ids + clients->value_len;
    }
    std::free(clients);
    return listed;
}

// Framing and listing are separate requests of the window manager, so one can be seen without the
// other.
bool TTestWindows::IsManaged(xcb_window_t window) {
    return Parent(window) != FRoot && IsListed(window);
}

void TTestWindows::WaitUntil(const std::function<bool()>& done, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + ManageTimeout;
    // The condition is tried before the deadline, so one that already holds returns without
    // sleeping.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(std::string("the window manager did not ") + what);
        std::this_thread::sleep_for(ManagePoll);
    }
}

void TTestWindows::WaitUntilManaged(const std::vector<xcb_window_t>& windows) {
    for (const xcb_window_t window : windows)
        WaitUntil([&] { return IsManaged(window); }, "take on a window");
}

// With no window manager, an unlisted child of the root passes at once. A destroyed window has no
// parent and would time out.
void TTestWindows::WaitUntilReleased(xcb_window_t window) {
    WaitUntil([&] { return Parent(window) == FRoot && !IsListed(window); }, "let go of a window");
}
