// The probing of the session, one offer at a time, with the choice made by
// ChooseWatcher on what was found.
#include "SessionProbe.h"

#include <QtGlobal>

#include "MutterIdleWatcher.h"
#include "WaylandIdleWatcher.h"
#include "X11IdleWatcher.h"

OpenedWatcher OpenWatcher() {
    SessionOffer offer;
    // Only a session that names a compositor is a Wayland one: the library would
    // otherwise try a default socket name.
    std::unique_ptr<WaylandIdleWatcher> wayland;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        wayland = WaylandIdleWatcher::Connect();
    if (wayland) {
        offer.extIdleNotify = wayland->OffersExtIdleNotify();
        offer.kdeIdle = wayland->OffersKdeIdle();
    }
    std::unique_ptr<X11IdleWatcher> x11;
    if (ChooseWatcher(offer) == WatcherKind::None)
        offer.mutterIdleMonitor = MutterIdleWatcher::Available();
    if (ChooseWatcher(offer) == WatcherKind::None) {
        x11 = X11IdleWatcher::Connect();
        offer.x11ScreenSaver = x11 != nullptr;
    }

    OpenedWatcher opened;
    opened.kind = ChooseWatcher(offer);
    switch (opened.kind) {
        case WatcherKind::ExtIdleNotify:
        case WatcherKind::KdeIdle:
            wayland->Use(opened.kind);
            opened.watcher = std::move(wayland);
            break;
        case WatcherKind::MutterIdleMonitor:
            opened.watcher = std::make_unique<MutterIdleWatcher>();
            break;
        case WatcherKind::X11ScreenSaver: opened.watcher = std::move(x11); break;
        case WatcherKind::None: break;
    }
    return opened;
}
