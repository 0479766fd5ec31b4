// The root's substructure and property changes as events, and the stacking and
// the focus as the server's answers: the query tree lists the root's children
// bottom to top.
#include "X11Stacking.h"

#include <xcb/xcb.h>

#include <vector>

#include "XcbReply.h"

namespace {

// The root property in which a window manager names the window it activated.
constexpr const char* kActiveWindowProperty = "_NET_ACTIVE_WINDOW";
// The type bits of response_type; the top bit marks an event another client sent.
constexpr uint8_t kEventTypeMask = 0x7f;

}  // namespace

// xcb_connect returns a connection object even when it fails, so Broken() can be asked at once; on
// failure root_ and activeWindowAtom_ stay 0.
X11Stacking::X11Stacking() : connection_(xcb_connect(nullptr, nullptr)) {
    if (Broken()) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    activeWindowAtom_ = InternAtom(connection_, kActiveWindowProperty);
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    // No reply is awaited here, so without the flush the event request could stay in xcb's buffer
    // and no events would come.
    xcb_flush(connection_);
}

X11Stacking::~X11Stacking() { xcb_disconnect(connection_); }

bool X11Stacking::Broken() const { return xcb_connection_has_error(connection_) != 0; }

int X11Stacking::Socket() const { return xcb_get_file_descriptor(connection_); }

// Drains the queue to the end: xcb may read several events from the socket at once, and those left
// queued would not make it readable again.
bool X11Stacking::TakeEvents() {
    bool changed = false;
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
        const uint8_t type = event->response_type & kEventTypeMask;
        const bool activated =
            type == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(event.get())->atom == activeWindowAtom_;
        // Accumulated instead of returned, so that the first hit does not leave later events in
        // the queue.
        changed |= activated || type == XCB_MAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY ||
                   type == XCB_CIRCULATE_NOTIFY;
    }
    return changed;
}

// Climbs one parent per round trip: for a client 30 in a frame 20 below the root it returns 20. If
// a query fails, the window reached so far is the answer.
uint32_t X11Stacking::TopLevelOf(uint32_t window) {
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) return window;
        window = tree->parent;
    }
}

bool X11Stacking::FocusIsAmong(const std::set<uint32_t>& topLevels) {
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // PointerRoot is a special value, not a window, so it is sorted out before TopLevelOf; a
    // failed query counts as focus held.
    if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == root_ ||
        focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return true;
    return topLevels.count(TopLevelOf(focus->focus)) > 0;
}

bool X11Stacking::NoneShownAbove(const std::set<uint32_t>& topLevels) {
    Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return true;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // Every question first, then the answers: one round trip for all children.
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    std::vector<xcb_get_geometry_cookie_t> geometryCookies;
    for (int i = 0; i < count; ++i) {
        attributeCookies.push_back(xcb_get_window_attributes(connection_, children[i]));
        geometryCookies.push_back(xcb_get_geometry(connection_, children[i]));
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    // Children come bottom to top.
    bool ownSeen = false, covered = false;
    // Both replies are taken before the own-window check, since xcb would keep unread ones until
    // the connection closes.
    for (int i = 0; i < count; ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, attributeCookies[i], nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, geometryCookies[i], nullptr));
        if (topLevels.count(children[i])) {
            ownSeen = true;
            continue;
        }
        // A window destroyed since the tree was listed has no replies and counts as not shown; an
        // input-only window draws nothing and covers nothing.
        const bool shown = attributes && geometry &&
                           attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                           attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        // The sums are computed as int: a window 200 wide at x = -200 ends at 0 and is off the
        // screen, at -199 one column shows.
        const bool onScreen =
            geometry && geometry->x + geometry->width > 0 && geometry->y + geometry->height > 0 &&
            geometry->x < screen->width_in_pixels && geometry->y < screen->height_in_pixels;
        // Anything above the lowest own window counts: in the order own, other, own, the middle
        // one covers. With no own window among the children, nothing does.
        covered |= ownSeen && shown && onScreen;
    }
    return !covered;
}
