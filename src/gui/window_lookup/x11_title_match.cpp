#include "gui/window_lookup/x11_title_match.h"

#include "gui/window_lookup/x11_reply.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// COMPOUND_TEXT spends at most an escape sequence (up to 6 bytes) on each character besides
// the character's own bytes, which never outnumber its UTF-8 ones; a longer WM_NAME cannot
// spell the title, so no more of it is fetched.
constexpr std::size_t MaxEncodedBytesPerUtf8Byte = 7;

// Property lengths are asked for in 32-bit units; one byte more than the title is fetched so
// that a longer value shows as such.
std::uint32_t LongsCovering(std::size_t bytes) {
    return static_cast<std::uint32_t>(bytes / 4 + 1);
}

struct TRequests {
    xcb_get_property_cookie_t netWmName;
    xcb_get_property_cookie_t wmName;
};

TX11Reply<xcb_get_property_reply_t> Reply(xcb_connection_t* connection,
                                          xcb_get_property_cookie_t cookie) {
    xcb_generic_error_t* error = nullptr;
    TX11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, &error));
    std::free(error);
    return reply;
}

// No such property, or no such window any more.
bool IsAbsent(const xcb_get_property_reply_t* reply) {
    return !reply || reply->type == XCB_ATOM_NONE;
}

// The whole value of an 8-bit property, or nothing when it is absent or longer than fetched.
std::string_view Bytes(const xcb_get_property_reply_t* reply) {
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8 || reply->bytes_after != 0)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(reply))};
}

bool IsUtf8Title(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String,
                 std::string_view title) {
    return reply && reply->type == utf8String && Bytes(reply) == title;
}

bool IsDecodedTitle(Display* display, const xcb_get_property_reply_t* reply,
                    std::string_view title) {
    const std::string_view bytes = Bytes(reply);
    // Nothing to decode: an empty name is never the title, which is not empty.
    if (bytes.empty()) return false;
    XTextProperty text{
        reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
        reply->type,
        8,
        bytes.size(),
    };
    char** list = nullptr;
    int count = 0;
    const int result = Xutf8TextPropertyToTextList(display, &text, &list, &count);
    const bool same = result == Success && count == 1 && title == list[0];
    if (list) XFreeStringList(list);
    return same;
}

}  // namespace

TX11TitleScan ScanX11Titles(Display* display, xcb_connection_t* connection, const TX11Atoms& atoms,
                            const std::vector<xcb_window_t>& windows, std::string_view title) {
    const std::uint32_t netWmNameLongs = LongsCovering(title.size());
    const std::uint32_t wmNameLongs = LongsCovering(title.size() * MaxEncodedBytesPerUtf8Byte);
    std::vector<TRequests> requests;
    requests.reserve(windows.size());
    for (const xcb_window_t window : windows)
        requests.push_back({xcb_get_property(connection, false, window, atoms.netWmName,
                                             atoms.utf8String, 0, netWmNameLongs),
                            xcb_get_property(connection, false, window, XCB_ATOM_WM_NAME,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, wmNameLongs)});
    TX11TitleScan scan;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (scan.found) {
            xcb_discard_reply(connection, requests[i].netWmName.sequence);
            xcb_discard_reply(connection, requests[i].wmName.sequence);
            continue;
        }
        const auto netWmName = Reply(connection, requests[i].netWmName);
        const auto wmName = Reply(connection, requests[i].wmName);
        scan.found = IsUtf8Title(netWmName.get(), atoms.utf8String, title) ||
                     IsDecodedTitle(display, wmName.get(), title);
        if (IsAbsent(netWmName.get()) && IsAbsent(wmName.get()))
            scan.nameless.push_back(windows[i]);
    }
    return scan;
}
