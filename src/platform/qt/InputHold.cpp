// When the held form takes the keyboard and the pointer, and how a refused grab
// is tried again; the grabs themselves are the X11 layer's (Grabs.h), each
// counted only once the server grants it. A grab the server refuses (another
// client holds it, or a window manager has not mapped the window yet) is
// retried; one the server drops (the window unmapped by a window manager) or one
// another client lets go of is taken again.
#include "InputHold.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "DisplayPlatform.h"
#include "Form.h"
#include "Grabs.h"
#include "KeyboardWatch.h"
#include "NativeWindow.h"

namespace {

// A screen locker or a menu may hold a grab for a moment: try for five seconds.
constexpr int kRetryIntervalMs = 100;
constexpr int kMaxAttempts = 50;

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

QWidget* HeldWidget() { return heldForm ? &WidgetOf(*heldForm) : nullptr; }

void Release() {
    Ungrab(keyboardHeld, pointerHeld);
    keyboardHeld = pointerHeld = false;
    attempts = 0;
    retryTimer->stop();
}

void TryToHold(uint32_t window) {
    if (!keyboardHeld) keyboardHeld = GrabKeyboard(window);
    if (!pointerHeld) pointerHeld = GrabPointer(window);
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
        const QWidget* held = HeldWidget();
        if (!held || !held->testAttribute(Qt::WA_WState_Created)) return false;
        switch (GrabNewsIn(type.constData(), message, static_cast<uint32_t>(held->winId()))) {
            case GrabNews::WindowUnmapped: keyboardHeld = pointerHeld = false; break;
            case GrabNews::WindowMapped: TryAgain(); break;
            case GrabNews::KeyboardFreed:
                if (!keyboardHeld) TryAgain();
                break;
            case GrabNews::PointerFreed:
                if (!pointerHeld) TryAgain();
                break;
            case GrabNews::None: break;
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
    if (!OnX11()) return;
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
    if (!widget || !retryTimer || !OnX11() || !widget->windowHandle()) return;
    const bool wanted = widget->isVisible() && !OtherInputWindowShown(widget);
    if (!wanted) {
        Release();
        return;
    }
    if (keyboardHeld && pointerHeld) return;
    // A refusal after the last attempt stays until something tells that the
    // grabs may be had again: the saver runs on without them meanwhile.
    if (attempts >= kMaxAttempts) return;
    TryToHold(static_cast<uint32_t>(widget->winId()));
}
