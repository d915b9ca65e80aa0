// The atoms the lookup asks for, interned once per connection.
#pragma once

#include <xcb/xcb.h>

struct TX11Atoms {
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t netClientList = XCB_ATOM_NONE;
};

// In one round trip. An atom the server cannot intern stays XCB_ATOM_NONE, which no property
// is named or typed with, so the lookup then simply finds nothing through it.
TX11Atoms InternX11Atoms(xcb_connection_t* connection);
