// xcb hands each reply over as a malloc'ed block for the caller to free.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <type_traits>

struct TX11ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename T>
using TX11Reply = std::unique_ptr<T, TX11ReplyFree>;

// The reply to cookie, read with readReply (xcb_get_property_reply, say); none on an error. The
// error is taken and freed here: an error nobody asks for comes back later as an event.
template <typename TReadReply, typename TCookie>
auto TakeX11Reply(TReadReply readReply, xcb_connection_t* connection, TCookie cookie) {
    xcb_generic_error_t* error = nullptr;
    using TReplyData = std::remove_pointer_t<decltype(readReply(connection, cookie, &error))>;
    TX11Reply<TReplyData> reply(readReply(connection, cookie, &error));
    std::free(error);
    return reply;
}
