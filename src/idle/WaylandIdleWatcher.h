// Idleness from a Wayland compositor: the ext-idle-notify-v1 protocol, or KDE's
// older org_kde_kwin_idle. The compositor sends "idle" and "resumed" itself, and
// leaves "idle" out while a client holds an idle inhibitor where it applies them
// to these notifications (sway, KDE Plasma).
#pragma once

#include <memory>

#include "IdleWatcher.h"
#include "WatcherChoice.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
#include <QSocketNotifier>

class WaylandIdleWatcher : public IdleWatcher {
  public:
    // Connects to the compositor that WAYLAND_DISPLAY names and reads what it
    // offers; null when there is none.
    static std::unique_ptr<WaylandIdleWatcher> Connect();
    ~WaylandIdleWatcher() override;

    bool OffersExtIdleNotify() const { return extNotifier_ && seat_; }
    bool OffersKdeIdle() const { return kdeIdle_ && seat_; }
    // Which of the two protocols Start uses; one the compositor offers.
    void Use(WatcherKind kind) { kind_ = kind; }
    void Start(int timeoutMs, IdleEvents events) override;

    // For the listeners, which are plain C callbacks.
    void OnGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void OnIdle() { events_.idle(); }
    void OnResumed() { events_.active(); }

  private:
    explicit WaylandIdleWatcher(wl_display* display) : display_(display) {}
    void Dispatch();

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* extNotifier_ = nullptr;
    ext_idle_notification_v1* extNotification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    WatcherKind kind_ = WatcherKind::ExtIdleNotify;
    IdleEvents events_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
