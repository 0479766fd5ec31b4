// Which way of watching idleness the launcher takes, given what the session
// offers: the Wayland protocols first (the compositor knows best, and applies
// its idle inhibitors to them), then GNOME's idle monitor (mutter offers neither
// protocol), then the X server's screen saver extension.
#pragma once

#include <QString>

enum class WatcherKind { ExtIdleNotify, KdeIdle, MutterIdleMonitor, X11ScreenSaver, None };

// What was found in the session.
struct SessionOffer {
    bool extIdleNotify = false;      // the Wayland compositor has ext_idle_notifier_v1 and a seat
    bool kdeIdle = false;            // ... org_kde_kwin_idle and a seat
    bool mutterIdleMonitor = false;  // org.gnome.Mutter.IdleMonitor is on the session bus
    bool x11ScreenSaver = false;     // an X server with the MIT-SCREEN-SAVER extension
};

WatcherKind ChooseWatcher(const SessionOffer& offer);

// The name said on stderr with --verbose.
QString WatcherName(WatcherKind kind);
