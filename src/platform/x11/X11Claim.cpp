// The claim on the X display: the selection is looked at and taken under a
// server grab, so of two starts at the same moment exactly one ends up its owner.
#include "X11Claim.h"

#include <xcb/xcb.h>

#include <string>

#include "XcbReply.h"

namespace {

// The connection that holds the claim; it stays open until the process ends.
xcb_connection_t* claimConnection = nullptr;

// A fresh server timestamp: the time of a PropertyNotify our own change causes.
// Taking a selection at CurrentTime is discouraged, and a real time lets the
// server order two claims.
xcb_timestamp_t ServerTime(xcb_connection_t* c, xcb_window_t window) {
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        "");
    xcb_flush(c);
    while (Reply<xcb_generic_event_t> event{xcb_wait_for_event(c)}) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
    }
    return XCB_CURRENT_TIME;  // the connection broke; the owner check decides
}

}  // namespace

bool ClaimX11Display(const char* selectionPrefix) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return true;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const xcb_atom_t selection =
        InternAtom(c, std::string(selectionPrefix) + "_S" + std::to_string(screenNumber));
    const xcb_window_t owner = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);

    // Look and take under a server grab, so that no other start can take the
    // selection between the two; then ask the server who owns it.
    const xcb_timestamp_t now = ServerTime(c, owner);
    xcb_grab_server(c);
    Reply<xcb_get_selection_owner_reply_t> before(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (before && before->owner == XCB_WINDOW_NONE)
        xcb_set_selection_owner(c, owner, selection, now);
    Reply<xcb_get_selection_owner_reply_t> after(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    xcb_ungrab_server(c);
    xcb_flush(c);
    if (after && after->owner == owner) {
        claimConnection = c;
        return true;
    }
    xcb_disconnect(c);
    return false;
}
