// xcb hands each reply over as a malloc'ed block for the caller to free.
#pragma once

#include <cstdlib>
#include <memory>

struct TX11ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename T>
using TX11Reply = std::unique_ptr<T, TX11ReplyFree>;
