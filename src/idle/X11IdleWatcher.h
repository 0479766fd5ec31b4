// Idleness from an X server through its screen saver extension (MIT-SCREEN-SAVER).
//
// The server's own screen saver timer is set to the launcher's idle time while the
// launcher runs, and the launcher registers itself as the screen saver, with an
// invisible input-only window, so that the server blanks nothing itself. The
// server then says "on" after that long without input and "off" at the next
// input, and says nothing while a program holds the screen saver suspended
// (XScreenSaverSuspend, as video players do): the suspension is seen only through
// the server's timer, which no request can query. The user's own settings of the
// timer come back when the launcher ends.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>

#include "IdleWatcher.h"

#include <QSocketNotifier>

class X11IdleWatcher : public IdleWatcher {
  public:
    // Connects to the X server that DISPLAY names; null when there is none or it
    // lacks the extension.
    static std::unique_ptr<X11IdleWatcher> Connect();
    ~X11IdleWatcher() override;

    // Says on stderr when another program is registered as the screen saver,
    // in which case the server may show its own blank screen or that program.
    void Start(int timeoutMs, IdleEvents events) override;

  private:
    X11IdleWatcher(xcb_connection_t* connection, xcb_window_t root, uint8_t firstEvent)
        : connection_(connection), root_(root), firstEvent_(firstEvent) {}
    void ReadEvents();
    void RestoreTimer();

    struct TimerSettings {
        int16_t timeout;
        int16_t interval;
        uint8_t preferBlanking;
        uint8_t allowExposures;
    };

    xcb_connection_t* connection_;
    xcb_window_t root_;
    uint8_t firstEvent_;  // the extension's event base
    std::optional<TimerSettings> userSettings_;
    bool registered_ = false;
    IdleEvents events_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
