// Grab requests wait for the server's answer, so that a grab counts only once it
// is granted; the events are told apart by their X event type.
#include "Grabs.h"

#include <xcb/xcb.h>

#include <cstring>

#include "X11Connection.h"
#include "XcbReply.h"

namespace {

// The pointer events the window takes while it holds the pointer.
constexpr uint16_t kPointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                    XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                    XCB_EVENT_MASK_POINTER_MOTION;
// The toolkit's name for an event from the X server.
constexpr const char* kX11EventType = "xcb_generic_event_t";
// The type bits of response_type; the top bit marks an event another client sent.
constexpr uint8_t kEventTypeMask = 0x7f;

template <class T>
bool Granted(T* answer) {
    const Reply<T> reply(answer);
    return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

}  // namespace

bool GrabKeyboard(uint32_t window) {
    xcb_connection_t* c = X11Connection();
    return c && Granted(xcb_grab_keyboard_reply(
                    c,
                    xcb_grab_keyboard(c, false, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                      XCB_GRAB_MODE_ASYNC),
                    nullptr));
}

bool GrabPointer(uint32_t window) {
    xcb_connection_t* c = X11Connection();
    return c && Granted(xcb_grab_pointer_reply(
                    c,
                    xcb_grab_pointer(c, false, window, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                     XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE,
                                     XCB_CURRENT_TIME),
                    nullptr));
}

void Ungrab(bool keyboard, bool pointer) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    if (keyboard) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    if (pointer) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
}

GrabNews GrabNewsIn(const char* eventType, const void* event, uint32_t window) {
    if (std::strcmp(eventType, kX11EventType) != 0) return GrabNews::None;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    switch (generic->response_type & kEventTypeMask) {
        case XCB_UNMAP_NOTIFY:
            return static_cast<const xcb_unmap_notify_event_t*>(event)->window == window
                       ? GrabNews::WindowUnmapped
                       : GrabNews::None;
        case XCB_MAP_NOTIFY:
            return static_cast<const xcb_map_notify_event_t*>(event)->window == window
                       ? GrabNews::WindowMapped
                       : GrabNews::None;
        case XCB_FOCUS_IN:
            return static_cast<const xcb_focus_in_event_t*>(event)->mode == XCB_NOTIFY_MODE_UNGRAB
                       ? GrabNews::KeyboardFreed
                       : GrabNews::None;
        case XCB_ENTER_NOTIFY:
        case XCB_MOTION_NOTIFY:
        case XCB_GE_GENERIC:
            // Pointer events reach the program on their own (core, or through the
            // input extension).
            return GrabNews::PointerFreed;
        default: return GrabNews::None;
    }
}
