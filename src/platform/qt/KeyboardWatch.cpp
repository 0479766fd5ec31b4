// The keyboard focus of the program's windows as the toolkit reports it, timed
// from the form's first frame.
#include "KeyboardWatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "Application.h"
#include "Form.h"
#include "NativeWindow.h"
#include "VirtualKeys.h"

namespace {

// How long after its first frame the form may wait for the keyboard: a
// compositor gives it with the window's first configuration, well within this.
constexpr int kKeyboardDeadlineMs = 5000;
// The keyboard passing between two windows of the program (the dialog closing,
// say) leaves it with none of them for a moment; only a loss that lasts counts.
constexpr int kLossSettleMs = 500;

class KeyboardWatch final : public QObject {
  public:
    explicit KeyboardWatch(TForm& form) : QObject(qApp), form_(form) {
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { EndWithoutKeyboard(); });
        loss_.setSingleShot(true);
        connect(&loss_, &QTimer::timeout, this, [this] { ReportLoss(); });
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                [this](QWindow* focus) { FocusChanged(focus); });
        qApp->installEventFilter(this);
    }

  protected:
    // The form's first exposure is its first frame: the deadline runs from there.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == WidgetOf(form_).windowHandle()) {
            qApp->removeEventFilter(this);
            if (!hadKeyboard_) deadline_.start(kKeyboardDeadlineMs);
        }
        return false;
    }

  private:
    void FocusChanged(QWindow* focus) {
        if (focus) {
            hadKeyboard_ = true;
            deadline_.stop();
            loss_.stop();
        } else if (hadKeyboard_ && form_.Visible()) {
            loss_.start(kLossSettleMs);
        }
    }

    // Whoever took the keyboard took it with a key the user pressed (or a
    // gesture the desktop keeps for itself): the form hears of it as a key press
    // that has no code of its own.
    void ReportLoss() {
        if (QGuiApplication::focusWindow() || !form_.Visible()) return;
        form_.ReportKeyDown(VK_UNKNOWN, 0);
    }

    // Nobody could end the form by a key: it ends, so that whatever started it
    // may start it again later.
    void EndWithoutKeyboard() {
        if (hadKeyboard_) return;
        std::fprintf(stderr, "zenuva: The desktop gave the saver no keyboard\n");
        TerminateProcess(0);
    }

    TForm& form_;
    bool hadKeyboard_ = false;
    QTimer deadline_;
    QTimer loss_;
};

}  // namespace

void WatchKeyboardFocus(TForm& form) {
    static KeyboardWatch* watch = nullptr;
    if (!watch) watch = new KeyboardWatch(form);
}
