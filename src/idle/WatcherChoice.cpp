// The order in which the ways of watching idleness are preferred.
#include "WatcherChoice.h"

// The order of the tests is the preference. OpenWatcher calls this again as it fills in the offer
// and looks further only on None: with kdeIdle set, neither mutter nor the X server is asked.
WatcherKind ChooseWatcher(const SessionOffer& offer) {
    if (offer.extIdleNotify) return WatcherKind::ExtIdleNotify;
    if (offer.kdeIdle) return WatcherKind::KdeIdle;
    if (offer.mutterIdleMonitor) return WatcherKind::MutterIdleMonitor;
    if (offer.x11ScreenSaver) return WatcherKind::X11ScreenSaver;
    return WatcherKind::None;
}

QString WatcherName(WatcherKind kind) {
    switch (kind) {
        case WatcherKind::ExtIdleNotify: return "Wayland ext-idle-notify-v1";
        case WatcherKind::KdeIdle: return "Wayland org_kde_kwin_idle";
        case WatcherKind::MutterIdleMonitor: return "GNOME org.gnome.Mutter.IdleMonitor";
        case WatcherKind::X11ScreenSaver: return "X11 MIT-SCREEN-SAVER";
        case WatcherKind::None: break;
    }
    return "none";
}
