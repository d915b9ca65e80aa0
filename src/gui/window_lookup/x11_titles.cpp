#include "gui/window_lookup/x11_titles.h"

#include "gui/window_lookup/x11_reply.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Property lengths are asked for in 32-bit units.
constexpr std::uint32_t MaxTitleLongs = MaxX11TitleBytes / 4;

struct TRequests {
    xcb_get_property_cookie_t netWmName;
    xcb_get_property_cookie_t wmName;
};

// No such property, or no such window any more.
bool IsAbsent(const xcb_get_property_reply_t* reply) {
    return !reply || reply->type == XCB_ATOM_NONE;
}

// The whole value of an 8-bit property, or nothing when it is absent or longer than fetched.
std::optional<std::string_view> Bytes(const xcb_get_property_reply_t* reply) {
    if (IsAbsent(reply) || reply->format != 8 || reply->bytes_after != 0) return std::nullopt;
    return std::string_view(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
}

std::optional<std::string> Utf8Name(const xcb_get_property_reply_t* reply, xcb_atom_t utf8String) {
    if (!reply || reply->type != utf8String) return std::nullopt;
    const auto bytes = Bytes(reply);
    if (!bytes) return std::nullopt;
    return std::string(*bytes);
}

std::optional<std::string> DecodedName(Display* display, const xcb_get_property_reply_t* reply) {
    const auto bytes = Bytes(reply);
    // Nothing to decode: an empty name is never a title looked for, which is not empty.
    if (!bytes || bytes->empty()) return std::nullopt;
    XTextProperty text{
        reinterpret_cast<unsigned char*>(const_cast<char*>(bytes->data())),
        reply->type,
        8,
        bytes->size(),
    };
    char** list = nullptr;
    int count = 0;
    const int result = Xutf8TextPropertyToTextList(display, &text, &list, &count);
    // Characters the conversion could not carry over (a positive result) make it no title.
    std::optional<std::string> name;
    if (result == Success && count == 1) name.emplace(list[0]);
    if (list) XFreeStringList(list);
    return name;
}

}  // namespace

std::vector<TX11Titles> ReadX11Titles(Display* display, xcb_connection_t* connection,
                                      const TX11Atoms& atoms,
                                      const std::vector<xcb_window_t>& windows) {
    std::vector<TRequests> requests;
    requests.reserve(windows.size());
    for (const xcb_window_t window : windows)
        requests.push_back({xcb_get_property(connection, false, window, atoms.netWmName,
                                             atoms.utf8String, 0, MaxTitleLongs),
                            xcb_get_property(connection, false, window, XCB_ATOM_WM_NAME,
                                             XCB_GET_PROPERTY_TYPE_ANY, 0, MaxTitleLongs)});
    std::vector<TX11Titles> titles;
    titles.reserve(windows.size());
    for (const TRequests& request : requests) {
        const auto netWmName = TakeX11Reply(xcb_get_property_reply, connection, request.netWmName);
        const auto wmName = TakeX11Reply(xcb_get_property_reply, connection, request.wmName);
        titles.push_back({Utf8Name(netWmName.get(), atoms.utf8String),
                          DecodedName(display, wmName.get()),
                          !IsAbsent(netWmName.get()) || !IsAbsent(wmName.get())});
    }
    return titles;
}
