// The display the window tests drive with xdotool: openbox keeps its key bindings when the first
// key is sent, so that an Alt+F4 sent right after the display is made reaches openbox.
#include "test_display.h"
#include "child_process.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr auto KeySentTimeout = std::chrono::seconds(10);

}  // namespace

// The server tells every client of a keyboard map change, and openbox drops its key bindings
// and takes them again on one; a key that comes meanwhile goes to the focused window.
TEST(TestDisplay, TheFirstKeySentChangesNoKeyboardMapUnderOpenbox) {
    const TTestDisplay display(TWindowManager::Openbox);
    xcb_connection_t* watcher = xcb_connect(display.Name().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(watcher), 0);

    TChildProcess key({"xdotool", "key", "Shift_L"}, {{"DISPLAY", display.Name()}});
    ASSERT_TRUE(key.Succeeds(KeySentTimeout));
    // xdotool has ended once the server took its key: the reply comes after what the key made
    // the server send.
    std::free(xcb_get_input_focus_reply(watcher, xcb_get_input_focus(watcher), nullptr));
    bool mapChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(watcher)) {
        if ((event->response_type & ~0x80) == XCB_MAPPING_NOTIFY) mapChanged = true;
        std::free(event);
    }
    xcb_disconnect(watcher);
    EXPECT_FALSE(mapChanged);
}
