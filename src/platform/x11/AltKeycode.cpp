// The key's first symbol, asked of the server for that one keycode.
#include "AltKeycode.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include "X11Connection.h"
#include "XcbReply.h"

namespace {

// X keycodes run from 8 to 255; anything else was not pressed on the X keyboard.
constexpr uint32_t kMinKeycode = 8, kMaxKeycode = 255;

// The first symbol of a key: the one of its first group with no modifier held.
xcb_keysym_t UnmodifiedKeysym(xcb_connection_t* connection, xcb_keycode_t keycode) {
    const Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, keycode, 1), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0) return XCB_NO_SYMBOL;
    return xcb_get_keyboard_mapping_keysyms(mapping.get())[0];
}

}  // namespace

bool IsAltKey(uint32_t keycode) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || keycode < kMinKeycode || keycode > kMaxKeycode) return false;
    const xcb_keysym_t keysym = UnmodifiedKeysym(connection, static_cast<xcb_keycode_t>(keycode));
    // AltGr is the right Alt key: on Windows it arrives as Alt (with Ctrl), and a
    // user who presses either Alt key means the same thing.
    return keysym == XK_Alt_L || keysym == XK_Alt_R || keysym == XK_ISO_Level3_Shift;
}
