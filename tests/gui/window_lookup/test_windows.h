// Windows the tests put on a display, on an X connection of their own, titled through exactly
// one of the properties a window's title can be in.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <string>
#include <vector>

enum class TTitleProperty {
    NetWmName,           // _NET_WM_NAME, UTF8_STRING
    WmNameCompoundText,  // WM_NAME, COMPOUND_TEXT
    WmNameString,        // WM_NAME, STRING (Latin-1)
};

struct TTitle {
    TTitleProperty property;
    std::string bytes;  // as stored in the property, in its encoding
};

class TTestWindows {
  public:
    explicit TTestWindows(const std::string& display);
    TTestWindows(const TTestWindows&) = delete;
    TTestWindows& operator=(const TTestWindows&) = delete;
    ~TTestWindows();

    // A mapped window, by default a child of the root. Under a window manager use
    // WaitUntilManaged before looking for it, or it may still sit unframed at the root.
    xcb_window_t Create(const TTitle& title, xcb_window_t parent = XCB_WINDOW_NONE);
    // With no title property at all, as a window manager's frame.
    xcb_window_t CreateUntitled(xcb_window_t parent = XCB_WINDOW_NONE);
    // The title in the given property only; the other title properties are removed.
    void Rename(xcb_window_t window, const TTitle& title);
    void Destroy(xcb_window_t window);
    void Unmap(xcb_window_t window);
    // Into parent, as a window manager puts a client into its frame.
    void Reparent(xcb_window_t window, xcb_window_t parent);
    void DeleteProperty(xcb_window_t window, const std::string& name);
    // The mark a window manager puts on the client windows it manages (ICCCM WM_STATE).
    void MarkManaged(xcb_window_t window);
    // The root's _NET_CLIENT_LIST, as an EWMH window manager keeps it.
    void SetClientList(const std::vector<xcb_window_t>& clients);
    // Encoding (type) of a window's property, e.g. "COMPOUND_TEXT"; empty when absent.
    std::string PropertyType(xcb_window_t window, const std::string& name);
    // Whether the window manager has put the window into a frame and listed it among its
    // clients.
    bool IsManaged(xcb_window_t window);
    // Until the window manager has put each window into a frame and listed it among its
    // clients.
    void WaitUntilManaged(const std::vector<xcb_window_t>& windows);
    // Until the window is a child of the root again and no longer listed among the clients, as
    // a window manager leaves a window that has been unmapped.
    void WaitUntilReleased(xcb_window_t window);

    xcb_window_t Root() const { return FRoot; }

  private:
    xcb_atom_t Atom(const std::string& name);
    xcb_window_t Parent(xcb_window_t window);
    bool IsListed(xcb_window_t window);
    // Until done() holds, polling.
    void WaitUntil(const std::function<bool()>& done, const char* what);
    // Returns once the server has carried out everything sent so far, so another client sees
    // the change.
    void Sync();

    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
};
