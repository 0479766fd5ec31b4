/*
 * Settles which window to draw into without contacting the display, then asks the X server about
 * it, so an id that names no window is noticed only in the second step.
 */
#include "TargetWindow.h"

#include "XcbReply.h"

WindowChoice ChooseWindow(const ModuleOptions& options, const char* hostWindowVariable) {
    if (options.windowId) return {options.windowId, {}};
    // An empty variable counts as unset, but one that does not parse is an error even with --root.
    if (hostWindowVariable && *hostWindowVariable) {
        if (const auto id = ParseWindowId(hostWindowVariable)) return {id, {}};
        return {
            {},
            std::string("XSCREENSAVER_WINDOW=\"") + hostWindowVariable + "\" is not a window id"};
    }
    if (options.root) return {0u, {}};
    return {{},
            "no window to draw in: give --window-id ID or --root, or choose it in XScreenSaver"};
}

std::optional<TargetWindow> QueryWindow(xcb_connection_t* c, xcb_window_t id) {
    // Both requests go out before either reply is awaited: one round trip, not two.
    const auto geometryCookie = xcb_get_geometry(c, id);
    const auto attributesCookie = xcb_get_window_attributes(c, id);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, geometryCookie, nullptr));
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    if (!geometry || !attributes) return {};

    TargetWindow window{
        id, geometry->width, geometry->height, geometry->depth, attributes->visual, false};
    // The window's screen is the one whose root its geometry names; with no match the flag stays
    // false.
    for (auto s = xcb_setup_roots_iterator(xcb_get_setup(c)); s.rem; xcb_screen_next(&s))
        if (s.data->root == geometry->root)
            window.ofRootDepth = s.data->root_depth == geometry->depth;
    return window;
}
