// Small helpers over xcb's replies, which the caller frees with free().
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
// A reply or an event, freed when it goes out of scope.
template <class T>
using Reply = std::unique_ptr<T, XcbFree>;

// The atom of that name, made if need be; XCB_ATOM_NONE when the connection fails.
xcb_atom_t InternAtom(xcb_connection_t* c, const std::string& name);
