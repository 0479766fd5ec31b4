// The Wayland watcher: the registry read once at connection, one idle
// notification object, and the connection's socket in the event loop.
#include "WaylandIdleWatcher.h"

#include <wayland-client.h>

#include <QSocketNotifier>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

namespace {

WaylandIdleWatcher* Self(void* data) { return static_cast<WaylandIdleWatcher*>(data); }

// The library keeps the pointer to a listener, not a copy, so these tables are static. The empty
// global_remove has to be there, since libwayland aborts when an event arrives for a null handler.
const wl_registry_listener kRegistryListener = {
    .global = [](void* data, wl_registry* registry, uint32_t name, const char* interface,
                 uint32_t version) { Self(data)->OnGlobal(registry, name, interface, version); },
    .global_remove = [](void*, wl_registry*, uint32_t) {},
};

// Both protocols end in the same OnIdle and OnResumed, so past this point the watcher does not
// care which one is in use.
const ext_idle_notification_v1_listener kExtListener = {
    .idled = [](void* data, ext_idle_notification_v1*) { Self(data)->OnIdle(); },
    .resumed = [](void* data, ext_idle_notification_v1*) { Self(data)->OnResumed(); },
};

const org_kde_kwin_idle_timeout_listener kKdeListener = {
    .idle = [](void* data, org_kde_kwin_idle_timeout*) { Self(data)->OnIdle(); },
    .resumed = [](void* data, org_kde_kwin_idle_timeout*) { Self(data)->OnResumed(); },
};

}  // namespace

// The watcher's address is given to the registry as listener data, so the object must stay where
// it is; it is handed on by pointer only.
std::unique_ptr<WaylandIdleWatcher> WaylandIdleWatcher::Connect() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return nullptr;
    // Owned from here on, so the failed return below also closes the connection through the
    // destructor.
    std::unique_ptr<WaylandIdleWatcher> watcher(new WaylandIdleWatcher(display));
    watcher->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(watcher->registry_, &kRegistryListener, watcher.get());
    // The round trip returns once the compositor has announced its globals, with OnGlobal called
    // for each on the way. Only after it do OffersExtIdleNotify and OffersKdeIdle give a true
    // answer.
    if (wl_display_roundtrip(display) < 0) return nullptr;
    return watcher;
}

void WaylandIdleWatcher::OnGlobal(wl_registry* registry, uint32_t name, const char* interface,
                                  uint32_t /*version*/) {
    // Version 1 of each is all the launcher needs. The first seat is the user's.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_)
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        extNotifier_ = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        kdeIdle_ = static_cast<org_kde_kwin_idle*>(
            wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
}

// The notifier goes first, while its socket is still open, and the display last, since the other
// objects belong to it. The checks cover a watcher that was never started or that found only some
// of the globals.
WaylandIdleWatcher::~WaylandIdleWatcher() {
    notifier_.reset();
    if (extNotification_) ext_idle_notification_v1_destroy(extNotification_);
    if (kdeTimeout_) org_kde_kwin_idle_timeout_release(kdeTimeout_);
    if (extNotifier_) ext_idle_notifier_v1_destroy(extNotifier_);
    if (kdeIdle_) org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

// Use must have named a protocol that is on offer: any kind but ExtIdleNotify takes the KDE
// branch, and the notifier object and seat are used unchecked.
void WaylandIdleWatcher::Start(int timeoutMs, IdleEvents events) {
    events_ = std::move(events);
    const auto timeout = static_cast<uint32_t>(timeoutMs);
    if (kind_ == WatcherKind::ExtIdleNotify) {
        extNotification_ = ext_idle_notifier_v1_get_idle_notification(extNotifier_, timeout, seat_);
        ext_idle_notification_v1_add_listener(extNotification_, &kExtListener, this);
    } else {
        kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, timeout);
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kKdeListener, this);
    }
    // Requests are only buffered until flushed. The loop then waits for the socket to become
    // readable, so without this the compositor might never hear of the watch.
    wl_display_flush(display_);
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Dispatch(); });
}

void WaylandIdleWatcher::Dispatch() {
    // The socket is readable: read and handle what came. A closed connection (the
    // compositor ended) reads as an error.
    if (wl_display_dispatch(display_) < 0) {
        // A closed socket stays readable, so the notifier would fire over and over and report the
        // end each time.
        notifier_->setEnabled(false);
        events_.gone();
        return;
    }
    // Sends whatever requests the handlers queued before the loop sleeps again.
    wl_display_flush(display_);
}
