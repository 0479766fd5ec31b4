/*
 * Keeps the pixels in a System V segment that this process and the X server both map, and turns
 * rectangles into X requests. Create checks the display's pixel layout, makes and maps the
 * segment, then has the server attach it; a failure at any of these steps gives null. Put and Fill
 * clip to the surface, share one graphics context through UseWindow and only queue, so a Flush has
 * to follow.
 */
#include "SharedSurface.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The layout the surface is drawn in: 32 bits a pixel, red in bits 16 to 23,
// least significant byte first.
bool DisplayStoresOurPixels(xcb_connection_t* c, uint8_t* depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    bool thirtyTwoBits = false;
    // Depth is not storage size: a root depth of 24 passes when its pixmap format takes 32 bits a
    // pixel.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == screen->root_depth) thirtyTwoBits = f.data->bits_per_pixel == 32;
    if (!thirtyTwoBits) return false;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual) {
                *depth = screen->root_depth;
                return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                       v.data->blue_mask == 0xFF;
            }
    return false;
}

}  // namespace

std::unique_ptr<SharedSurface> SharedSurface::Create(xcb_connection_t* c, int32_t width,
                                                     int32_t height) {
    if (!c || width <= 0 || height <= 0) return nullptr;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    uint8_t depth = 0;
    if (!shm || !shm->present || !DisplayStoresOurPixels(c, &depth)) return nullptr;

    // From here an early return destroys a half-built surface; the destructor releases only what
    // its non-zero members show was acquired.
    std::unique_ptr<SharedSurface> surface(new SharedSurface(c, width, height));
    surface->depth_ = depth;
    const size_t bytes = size_t{4} * static_cast<size_t>(width) * static_cast<size_t>(height);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* memory = shmat(id, nullptr, 0);
    // Marked for removal at once: the memory goes when both sides have let go,
    // however this process ends.
    shmctl(id, IPC_RMID, nullptr);
    // Tested after the removal mark, so a failed mapping leaves no segment behind.
    if (memory == reinterpret_cast<void*>(-1)) return nullptr;
    surface->bits_ = static_cast<uint32_t*>(memory);

    // The server attaches only when it runs on this machine.
    surface->segment_ = xcb_generate_id(c);
    // The checked request waits for the server's answer, one round trip per surface; the drawing
    // requests below go unchecked.
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_shm_attach_checked(c, surface->segment_, id, 0));
    if (error) {
        free(error);
        surface->segment_ = 0;
        return nullptr;
    }
    return surface;
}

SharedSurface::SharedSurface(xcb_connection_t* c, int32_t width, int32_t height)
    : connection_(c), width_(width), height_(height) {}

SharedSurface::~SharedSurface() {
    if (gc_) xcb_free_gc(connection_, gc_);
    if (segment_) xcb_shm_detach(connection_, segment_);
    // The connection outlives the surface, so an unsent detach could wait in its buffer while the
    // server keeps the memory mapped.
    if (segment_ || gc_) xcb_flush(connection_);
    if (bits_) shmdt(bits_);
}

void SharedSurface::UseWindow(uint32_t window) {
    if (gcWindow_ == window) return;
    if (gc_) xcb_free_gc(connection_, gc_);
    gc_ = xcb_generate_id(connection_);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    gcWindow_ = window;
}

void SharedSurface::Fill(uint32_t window, const TRect& rect, uint32_t pixel) {
    // Clipping comes before the casts to 16-bit fields: a Left of -70000 becomes 0 instead of
    // wrapping to -4464.
    const TRect r = rect.Intersected({0, 0, width_, height_});
    if (r.IsEmpty()) return;
    UseWindow(window);
    // The unused top byte is cleared: 0xFF102030 goes out as 0x00102030.
    const uint32_t foreground = pixel & 0x00FFFFFF;
    xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &foreground);
    const xcb_rectangle_t box{static_cast<int16_t>(r.Left), static_cast<int16_t>(r.Top),
                              static_cast<uint16_t>(r.Width()), static_cast<uint16_t>(r.Height())};
    xcb_poly_fill_rectangle(connection_, window, gc_, 1, &box);
}

void SharedSurface::Put(uint32_t window, const TRect& rect) {
    const TRect r = rect.Intersected({0, 0, width_, height_});
    if (r.IsEmpty()) return;
    UseWindow(window);
    // The full width and height tell the server the row length in the segment. The zero after the
    // format asks for no completion event, so nothing here reports when the server has read the
    // pixels.
    xcb_shm_put_image(connection_, window, gc_, static_cast<uint16_t>(width_),
                      static_cast<uint16_t>(height_), static_cast<uint16_t>(r.Left),
                      static_cast<uint16_t>(r.Top), static_cast<uint16_t>(r.Width()),
                      static_cast<uint16_t>(r.Height()), static_cast<int16_t>(r.Left),
                      static_cast<int16_t>(r.Top), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_,
                      0);
}

void SharedSurface::Flush() { xcb_flush(connection_); }
