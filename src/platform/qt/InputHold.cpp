// The keyboard and pointer grabs of the held form, made on the toolkit's X
// connection so that each counts only when the server answers GrabSuccess. A
// grab the server refuses (another client holds it, or a window manager has not
// mapped the window yet) is retried; one the server drops (the window unmapped by
// a window manager) or one another client lets go of is taken again.
#include "InputHold.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "DisplayPlatform.h"
#include "Form.h"
#include "KeyboardWatch.h"
#include "NativeWindow.h"
#include "X11Connection.h"
#include "XcbReply.h"

namespace {

// A screen locker or a menu may hold a grab for a moment: try for five seconds.
constexpr int kRetryIntervalMs = 100;
constexpr int kMaxAttempts = 50;

// The pointer events the held form takes while it holds the pointer.
constexpr uint16_t kPointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                    XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                    XCB_EVENT_MASK_POINTER_MOTION;

TForm* heldForm = nullptr;
bool keyboardHeld = false;
bool pointerHeld = false;
int attempts = 0;
QTimer* retryTimer = nullptr;

// Another window of the program that takes input: a shown dialog, say. Windows
// that take no focus (the covers of other monitors) do not count.
bool OtherInputWindowShown(const QWidget* held) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != held && w->isVisible() && !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            return true;
    return false;
}

// The server's answer to a grab: anything but GrabSuccess (AlreadyGrabbed,
// NotViewable, Frozen, InvalidTime) leaves the device to others.
template <class T>
bool Granted(T* answer) {
    const Reply<T> reply(answer);
    return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

bool GrabKeyboard(xcb_connection_t* c, xcb_window_t window) {
    return Granted(
        xcb_grab_keyboard_reply(c,
                                xcb_grab_keyboard(c, false, window, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
}

bool GrabPointer(xcb_connection_t* c, xcb_window_t window) {
    return Granted(xcb_grab_pointer_reply(
        c,
        xcb_grab_pointer(c, false, window, kPointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                         XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr));
}

QWidget* HeldWidget() { return heldForm ? &WidgetOf(*heldForm) : nullptr; }

void Release(xcb_connection_t* c) {
    if (keyboardHeld) xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    if (pointerHeld) xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    keyboardHeld = pointerHeld = false;
    attempts = 0;
    retryTimer->stop();
}

void TryToHold(xcb_connection_t* c, xcb_window_t window) {
    if (!keyboardHeld) keyboardHeld = GrabKeyboard(c, window);
    if (!pointerHeld) pointerHeld = GrabPointer(c, window);
    const bool done = (keyboardHeld && pointerHeld) || ++attempts >= kMaxAttempts;
    if (done)
        retryTimer->stop();
    else
        retryTimer->start(kRetryIntervalMs);
}

// A new round of attempts, soon: the state of the grabs may have changed. A
// round under way goes on as it is.
void TryAgain() {
    if (!retryTimer || retryTimer->isActive()) return;
    attempts = 0;
    retryTimer->start(0);
}

// Tells from the held window's own events when its grabs are gone or may be had
// again: the server drops a grab when the window stops being viewable, and
// another client's grab ending shows as focus or pointer events of mode Ungrab.
class GrabWatch final : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const QWidget* held = HeldWidget();
        if (!held || !held->testAttribute(Qt::WA_WState_Created)) return false;
        const auto window = static_cast<xcb_window_t>(held->winId());
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
            case XCB_UNMAP_NOTIFY:
                if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window)
                    keyboardHeld = pointerHeld = false;
                break;
            case XCB_MAP_NOTIFY:
                if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window)
                    TryAgain();
                break;
            case XCB_FOCUS_IN: {
                const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
                if (focus->mode == XCB_NOTIFY_MODE_UNGRAB && !keyboardHeld) TryAgain();
                break;
            }
            case XCB_ENTER_NOTIFY:
            case XCB_MOTION_NOTIFY:
            case XCB_GE_GENERIC:
                // Pointer events reach the program on their own (core, or through
                // the input extension): whoever held the pointer let go.
                if (!pointerHeld) TryAgain();
                break;
        }
        return false;
    }
};

}  // namespace

void HoldInputFor(TForm& form) {
    // Only X lets a client grab; a Wayland compositor gives the keyboard to the
    // focused full-screen window, refuses grabs with a warning each time, and
    // may keep the keyboard for itself.
    if (OnWayland()) WatchKeyboardFocus(form);
    if (!X11Connection()) return;
    heldForm = &form;
    if (!retryTimer) {
        retryTimer = new QTimer(qApp);
        retryTimer->setSingleShot(true);
        QObject::connect(retryTimer, &QTimer::timeout, [] { UpdateInputHold(); });
        static GrabWatch watch;
        qApp->installNativeEventFilter(&watch);
    }
    UpdateInputHold();
}

void ForgetInputHoldFor(const TForm& form) {
    if (heldForm != &form) return;
    heldForm = nullptr;
    if (retryTimer) retryTimer->stop();
}

void UpdateInputHold() {
    QWidget* widget = HeldWidget();
    xcb_connection_t* connection = X11Connection();
    if (!widget || !retryTimer || !connection || !widget->windowHandle()) return;
    const bool wanted = widget->isVisible() && !OtherInputWindowShown(widget);
    if (!wanted) {
        Release(connection);
        return;
    }
    if (keyboardHeld && pointerHeld) return;
    // A refusal after the last attempt stays until something tells that the
    // grabs may be had again: the saver runs on without them meanwhile.
    if (attempts >= kMaxAttempts) return;
    TryToHold(connection, static_cast<xcb_window_t>(widget->winId()));
}
