/*
 * Merges the event masks wanted for each window and sends the X server the merged mask when it
 * grows.
 */
#include "gui/window_lookup/x11_event_selection.h"

void TX11EventSelection::Watch(xcb_window_t window, std::uint32_t mask) {
    std::uint32_t& selected = FMasks[window];
    if ((selected & mask) == mask) return;
    selected |= mask;
    xcb_change_window_attributes(FConnection, window, XCB_CW_EVENT_MASK, &selected);
}

// Drops only the record: no request is sent, so the server's own selection stays as it was.
void TX11EventSelection::KeepOnly(const std::unordered_set<xcb_window_t>& inUse) {
    std::erase_if(FMasks, [&](const auto& entry) { return !inUse.contains(entry.first); });
}
