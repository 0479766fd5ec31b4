#include "SceneInWindow.h"

#include <QAbstractEventDispatcher>
#include <cstdio>

#include "Application.h"
#include "XcbReply.h"
#include "Zenuva1.h"

namespace {

constexpr uint8_t kEventTypeMask = 0x7F;  // without the bit of a sent event

// Shared memory only for a window of its screen's own depth, as a host's window
// is; one of another depth (a visual the host chose for itself) gets plain
// image requests, which convert every pixel to its format.
bool SharesMemoryWith(const TargetWindow& window) { return window.ofRootDepth; }

}  // namespace

SceneInWindow::SceneInWindow(xcb_connection_t* connection, const TargetWindow& window,
                             int32_t scale, TForm1& scene)
    : connection_(connection),
      window_(window),
      scale_(scale),
      scene_(scene),
      presenter_(connection, window.id, *FormatOf(connection, window.depth, window.visual).format,
                 SharesMemoryWith(window), scale),
      notifier_(xcb_get_file_descriptor(connection), QSocketNotifier::Read) {
    // Only the window's own changes: the host owns keyboard and pointer.
    const uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, window_.id, XCB_CW_EVENT_MASK, &events);
    scene_.Image1->ShowThrough(presenter_);
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { HandleEvents(); });
    // Waiting for a reply (the server done reading the surface) may read events
    // off the socket along with it, which the notifier then never reports.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [this] { HandleQueuedEvents(); });
}

void SceneInWindow::HandleEvents() {
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
        HandleEvent(*event);
    if (xcb_connection_has_error(connection_)) End(1, "the connection to the X display was lost");
}

void SceneInWindow::HandleQueuedEvents() {
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_queued_event(connection_)})
        HandleEvent(*event);
}

void SceneInWindow::HandleEvent(const xcb_generic_event_t& event) {
    switch (event.response_type & kEventTypeMask) {
        case 0: {
            const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
            // Drawing into a window that has just gone: the host is ending us.
            if (error.error_code == XCB_WINDOW || error.error_code == XCB_DRAWABLE) End(0, nullptr);
            std::fprintf(stderr, "zenuva: X error %u (request %u.%u)\n", error.error_code,
                         error.major_code, error.minor_code);
            End(1, nullptr);
        }
        case XCB_EXPOSE: {
            const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
            if (expose.window == window_.id && expose.count == 0) scene_.Image1->Invalidate();
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            if (configure.window == window_.id) Resize(configure.width, configure.height);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            if (destroy.window == window_.id) End(0, nullptr);
            break;
        }
        default: break;
    }
}

void SceneInWindow::Resize(int32_t width, int32_t height) {
    if (width == window_.width && height == window_.height) return;
    window_.width = width;
    window_.height = height;
    scene_.FitSceneToSize(width / scale_, height / scale_);
}

void SceneInWindow::End(int status, const char* message) {
    if (message) std::fprintf(stderr, "zenuva: %s\n", message);
    TerminateProcess(status);
}
