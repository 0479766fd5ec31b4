// The segment attached on both sides, the window's pixel format checked first,
// and the copies' reading tracked through one request queued behind them.
#include "SharedSurface.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "XcbReply.h"

namespace {

// The only depth drawn into directly: 24 bits of colour in a 32-bit word, the
// top byte unused, so the surface's pixels need no alpha.
constexpr uint8_t kDepth = 24;
constexpr uint8_t kBitsPerPixel = 32;
constexpr uint32_t kRedMask = 0xFF0000;
constexpr uint32_t kGreenMask = 0x00FF00;
constexpr uint32_t kBlueMask = 0x0000FF;

// Says once per run why the surface is not shared after all: a server that
// offers the extension and then refuses it is worth knowing about, and the
// picture is still drawn, through the toolkit.
void ReportFailure(const char* what, const xcb_generic_error_t* error) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::fprintf(stderr,
                 "zenuva: the X server refused the shared memory (%s failed with error %d); "
                 "drawing through the toolkit instead\n",
                 what, error ? error->error_code : 0);
}

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id) return v.data;
    return nullptr;
}

uint8_t BitsPerPixelOfDepth(const xcb_setup_t* setup, uint8_t depth) {
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) return f.data->bits_per_pixel;
    return 0;
}

// Whether the window stores its pixels as the surface holds them: 32 bits a
// pixel, red in bits 16 to 23, least significant byte first.
bool WindowStoresOurPixels(xcb_connection_t* c, uint32_t window) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    const auto attributes = xcb_get_window_attributes(c, window);
    const auto geometry = xcb_get_geometry(c, window);
    const Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, attributes, nullptr));
    const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometry, nullptr));
    if (!a || !g || g->depth != kDepth) return false;
    if (BitsPerPixelOfDepth(setup, g->depth) != kBitsPerPixel) return false;
    const xcb_visualtype_t* visual = FindVisual(setup, a->visual);
    return visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
           visual->red_mask == kRedMask && visual->green_mask == kGreenMask &&
           visual->blue_mask == kBlueMask;
}

}  // namespace

std::unique_ptr<SharedSurface> SharedSurface::Create(xcb_connection_t* c, uint32_t window,
                                                     int32_t width, int32_t height, int32_t scale) {
    if (!c || !window || width <= 0 || height <= 0 || scale < 1) return nullptr;
    // Requests and replies carry sizes and places in 16 bits.
    if (int64_t{width} * scale > UINT16_MAX || int64_t{height} * scale > UINT16_MAX) return nullptr;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present || !WindowStoresOurPixels(c, window)) return nullptr;

    std::unique_ptr<SharedSurface> surface(new SharedSurface(c, window, width, height, scale));
    if (!surface->Attach()) return nullptr;
    return surface;
}

SharedSurface::SharedSurface(xcb_connection_t* c, uint32_t window, int32_t width, int32_t height,
                             int32_t scale)
    : connection_(c), width_(width), height_(height), scale_(scale), window_(c, window, scale) {}

bool SharedSurface::Attach() {
    const size_t bytes = size_t{4} * static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                         static_cast<size_t>(scale_) * static_cast<size_t>(scale_);
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    shared_ = static_cast<uint32_t*>(memory);
    if (Enlarged()) {
        enlarged_ = std::make_unique<uint32_t[]>(static_cast<size_t>(width_) *
                                                 static_cast<size_t>(height_));
        bits_ = enlarged_.get();
    } else {
        bits_ = shared_;
    }

    // The server attaches only when it runs on this machine, and where it may.
    const uint32_t segment = xcb_generate_id(connection_);
    const Reply<xcb_generic_error_t> error(
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment, id, 0)));
    // Marked for removal once both sides hold it (or failed to): the memory goes
    // when both have let go, however this process ends.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        ReportFailure("attaching", error.get());
        return false;
    }
    segment_ = segment;
    return true;
}

SharedSurface::~SharedSurface() {
    if (syncSequence_) xcb_discard_reply(connection_, *syncSequence_);
    if (segment_) xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
    if (shared_) shmdt(shared_);
}

void SharedSurface::FillRun(std::span<const SolidRect> run) {
    if (run.empty()) return;
    window_.Fill(run, run.front().Pixel & (kRedMask | kGreenMask | kBlueMask), Area());
}

bool SharedSurface::Copy(const TRect& rect) {
    const TRect surfaceRect = rect.Intersected(Area());
    if (surfaceRect.IsEmpty()) return true;
    if (Enlarged()) {
        // Copies of the same flush are of the surface as it is now: only those
        // sent before may still be reading what the enlargement overwrites.
        AwaitSentCopies();
        Enlarge(surfaceRect);
    }
    const TRect r = ScaledRect(surfaceRect, scale_);
    const auto put = putChecked_ ? xcb_shm_put_image : xcb_shm_put_image_checked;
    const xcb_void_cookie_t cookie =
        put(connection_, window_.Window(), window_.Gc(), static_cast<uint16_t>(width_ * scale_),
            static_cast<uint16_t>(height_ * scale_), static_cast<uint16_t>(r.Left),
            static_cast<uint16_t>(r.Top), static_cast<uint16_t>(r.Width()),
            static_cast<uint16_t>(r.Height()), static_cast<int16_t>(r.Left),
            static_cast<int16_t>(r.Top), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
    putsUnread_ = true;
    if (putChecked_) return true;
    // Once: a server may accept the attach and still fail the copy.
    putChecked_ = true;
    const Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
    if (error) ReportFailure("showing the picture", error.get());
    return !error;
}

void SharedSurface::Send() {
    if (putsUnread_) {
        // A request queued behind the copies: its answer says the server has
        // handled them, and read the surface. Only the latest one matters.
        if (syncSequence_) xcb_discard_reply(connection_, *syncSequence_);
        syncSequence_ = xcb_get_input_focus(connection_).sequence;
        putsUnread_ = false;
    }
    xcb_flush(connection_);
}

void SharedSurface::WaitUntilRead() {
    if (Enlarged()) return;
    if (putsUnread_) Send();
    AwaitSentCopies();
}

void SharedSurface::AwaitSentCopies() {
    if (!syncSequence_) return;
    const Reply<xcb_get_input_focus_reply_t> answered(
        xcb_get_input_focus_reply(connection_, {*syncSequence_}, nullptr));
    syncSequence_.reset();
}

void SharedSurface::Enlarge(const TRect& r) {
    const size_t sharedStride = static_cast<size_t>(width_) * static_cast<size_t>(scale_);
    const size_t rowPixels = static_cast<size_t>(r.Width()) * static_cast<size_t>(scale_);
    for (int32_t y = r.Top; y < r.Bottom; ++y) {
        const uint32_t* from = bits_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
        uint32_t* first = shared_ +
                          static_cast<size_t>(y) * static_cast<size_t>(scale_) * sharedStride +
                          static_cast<size_t>(r.Left) * static_cast<size_t>(scale_);
        uint32_t* to = first;
        for (int32_t x = r.Left; x < r.Right; ++x)
            to = std::fill_n(to, scale_, from[x]);
        // The row's other device rows are the same pixels.
        for (int32_t copy = 1; copy < scale_; ++copy)
            std::memcpy(first + copy * sharedStride, first, rowPixels * sizeof(uint32_t));
    }
}
