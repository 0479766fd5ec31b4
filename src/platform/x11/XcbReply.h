// The one way the program reads xcb's answers: a reply, an event or an error,
// which xcb allocates and the caller frees with free(), held in a Reply that
// frees it when it goes out of scope. And the atom of a name, in one round trip.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
// A reply, an event or an error, freed when it goes out of scope.
template <class T>
using Reply = std::unique_ptr<T, XcbFree>;

// The atom of that name, made if need be; XCB_ATOM_NONE when the connection fails.
xcb_atom_t InternAtom(xcb_connection_t* c, const std::string& name);
