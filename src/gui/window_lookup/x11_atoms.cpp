/*
 * Interns four atom names in two passes: the first sends every request, the second waits for the
 * replies and stores each atom through the pointer paired with its name.
 */
#include "gui/window_lookup/x11_atoms.h"

#include "gui/window_lookup/x11_reply.h"

#include <array>
#include <string_view>

TX11Atoms InternX11Atoms(xcb_connection_t* connection) {
    TX11Atoms atoms;
    const std::array<std::pair<std::string_view, xcb_atom_t*>, 4> names{{
        {"_NET_WM_NAME", &atoms.netWmName},
        {"UTF8_STRING", &atoms.utf8String},
        {"WM_STATE", &atoms.wmState},
        {"_NET_CLIENT_LIST", &atoms.netClientList},
    }};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies;
    // The false (only_if_exists) has the server create a name it does not know yet.
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] =
            xcb_intern_atom(connection, false, names[i].first.size(), names[i].first.data());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto reply = TakeX11Reply(xcb_intern_atom_reply, connection, cookies[i]);
        if (reply) *names[i].second = reply->atom;
    }
    return atoms;
}
