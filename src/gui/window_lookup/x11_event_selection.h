// The events the lookup has asked the X server for, window by window. The server keeps one
// event mask per client and window, so a window watched for two reasons must be given both at
// once: each request names the whole mask.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

class TX11EventSelection {
  public:
    explicit TX11EventSelection(xcb_connection_t* connection) : FConnection(connection) {}

    // Adds mask to what is selected on window. Sends a request (which needs no reply) only when
    // some of mask is new.
    void Watch(xcb_window_t window, std::uint32_t mask);
    // The window is gone: an id the server hands out again starts afresh.
    void Forget(xcb_window_t window) { FMasks.erase(window); }
    // Forgets every window but those in use. A window the lookup no longer looks at may be
    // destroyed unseen and its id used again.
    void KeepOnly(const std::unordered_set<xcb_window_t>& inUse);

  private:
    xcb_connection_t* FConnection;
    std::unordered_map<xcb_window_t, std::uint32_t> FMasks;
};
