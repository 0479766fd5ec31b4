// The X11 watcher: the server's screen saver timer, its notify events, and the
// connection's socket in the event loop.
#include "X11IdleWatcher.h"

#include <xcb/screensaver.h>

#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

std::unique_ptr<X11IdleWatcher> X11IdleWatcher::Connect() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_screensaver_id);
    if (!extension || !extension->present) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return std::unique_ptr<X11IdleWatcher>(
        new X11IdleWatcher(connection, screens.data->root, extension->first_event));
}

X11IdleWatcher::~X11IdleWatcher() {
    notifier_.reset();
    if (!xcb_connection_has_error(connection_)) {
        // A screen saver the launcher's timer turned on is turned off, or the server
        // would show its own once the launcher no longer stands for it.
        xcb_force_screen_saver(connection_, XCB_SCREEN_SAVER_RESET);
        if (registered_) xcb_screensaver_unset_attributes(connection_, root_);
        RestoreTimer();
        // A round trip, so that the server has the settings before the connection goes.
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    xcb_disconnect(connection_);
}

void X11IdleWatcher::Start(int timeoutMs, IdleEvents events) {
    events_ = std::move(events);
    xcb_screensaver_query_version_reply_t* version = xcb_screensaver_query_version_reply(
        connection_, xcb_screensaver_query_version(connection_, 1, 1), nullptr);
    free(version);

    // The launcher as the screen saver: an input-only window, which the server
    // maps when the timer fires and which shows nothing.
    xcb_void_cookie_t attributes = xcb_screensaver_set_attributes_checked(
        connection_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0, XCB_COPY_FROM_PARENT, 0,
        nullptr);
    if (xcb_generic_error_t* error = xcb_request_check(connection_, attributes)) {
        std::fprintf(stderr,
                     "zenuva-idle: another program is registered as the X server's screen saver; "
                     "it may show itself when the idle time is up\n");
        free(error);
    } else {
        registered_ = true;
    }

    if (xcb_get_screen_saver_reply_t* current =
            xcb_get_screen_saver_reply(connection_, xcb_get_screen_saver(connection_), nullptr)) {
        userSettings_ = TimerSettings{static_cast<int16_t>(current->timeout),
                                      static_cast<int16_t>(current->interval),
                                      current->prefer_blanking, current->allow_exposures};
        free(current);
    }
    // No cycling: one "on" an idle period. Blanking is not preferred, so that
    // without the registration the server tiles the screen rather than turning
    // the monitor's picture off under the saver.
    xcb_set_screen_saver(connection_, static_cast<int16_t>(timeoutMs / 1000), 0,
                         XCB_BLANKING_NOT_PREFERRED, XCB_EXPOSURES_ALLOWED);
    xcb_screensaver_select_input(connection_, root_, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    xcb_flush(connection_);

    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadEvents(); });
}

void X11IdleWatcher::ReadEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == firstEvent_ + XCB_SCREENSAVER_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_screensaver_notify_event_t*>(event);
            if (notify->state == XCB_SCREENSAVER_STATE_ON)
                events_.idle();
            else if (notify->state == XCB_SCREENSAVER_STATE_OFF)
                events_.active();
        }
        free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        notifier_->setEnabled(false);
        events_.gone();
    }
}

void X11IdleWatcher::RestoreTimer() {
    if (!userSettings_) return;
    xcb_set_screen_saver(connection_, userSettings_->timeout, userSettings_->interval,
                         userSettings_->preferBlanking, userSettings_->allowExposures);
}
