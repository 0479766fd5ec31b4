// A full-screen window of its own, as the saver's, for the X-server floors of
// bench/.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>

namespace bench {

struct FullScreenWindow {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    xcb_rectangle_t whole{};
};

// A mapped window over the whole screen, with a graphics context of the given
// foreground; none, said on stderr under the program's name, without a display.
inline bool OpenFullScreenWindow(const char* program, uint32_t foreground, FullScreenWindow& out) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot open the display\n", program);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t windowValues[] = {screen->black_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                      screen->width_in_pixels, screen->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, windowValues);
    xcb_map_window(connection, window);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, XCB_GC_FOREGROUND, &foreground);
    out = {connection, window, gc, {0, 0, screen->width_in_pixels, screen->height_in_pixels}};
    return true;
}

}  // namespace bench
