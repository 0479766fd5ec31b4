// The keyboard and pointer grabs of the held form, through the toolkit's window
// grabs, with retries while another client holds them.
#include "InputHold.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "Form.h"
#include "NativeWindow.h"
#include "X11Connection.h"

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

void Release(QWindow* window) {
    if (keyboardHeld) window->setKeyboardGrabEnabled(false);
    if (pointerHeld) window->setMouseGrabEnabled(false);
    keyboardHeld = pointerHeld = false;
    attempts = 0;
    retryTimer->stop();
}

void TryToHold(QWindow* window) {
    if (!keyboardHeld) keyboardHeld = window->setKeyboardGrabEnabled(true);
    if (!pointerHeld) pointerHeld = window->setMouseGrabEnabled(true);
    const bool done = (keyboardHeld && pointerHeld) || ++attempts >= kMaxAttempts;
    if (done)
        retryTimer->stop();
    else
        retryTimer->start();
}

}  // namespace

void HoldInputFor(TForm& form) {
    // Only X lets a client grab; a Wayland compositor gives the keyboard to the
    // focused full-screen window and refuses grabs with a warning each time.
    if (!X11Connection()) return;
    heldForm = &form;
    if (!retryTimer) {
        retryTimer = new QTimer(qApp);
        retryTimer->setSingleShot(true);
        retryTimer->setInterval(kRetryIntervalMs);
        QObject::connect(retryTimer, &QTimer::timeout, [] { UpdateInputHold(); });
    }
    UpdateInputHold();
}

void ForgetInputHoldFor(const TForm& form) {
    if (heldForm != &form) return;
    heldForm = nullptr;
    if (retryTimer) retryTimer->stop();
}

void UpdateInputHold() {
    if (!heldForm || !retryTimer) return;
    QWidget* widget = &WidgetOf(*heldForm);
    QWindow* window = widget->windowHandle();
    if (!window) return;
    const bool wanted = widget->isVisible() && !OtherInputWindowShown(widget);
    if (!wanted) {
        Release(window);
        return;
    }
    if (keyboardHeld && pointerHeld) return;
    // A refusal after the last attempt stays: the saver runs on without the grab.
    if (attempts >= kMaxAttempts) return;
    TryToHold(window);
}
