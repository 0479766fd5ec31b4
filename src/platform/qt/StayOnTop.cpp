// The watch over the stacking order and the focus: the X11 layer's view of the
// display (X11Stacking.h) tells of windows mapped, moved or restacked and of the
// active window changing, and the toolkit raises the program's windows when the
// topmost shown window is not one of them, and gives the focus back when another
// program's window has it.
#include "StayOnTop.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

#include "Application.h"
#include "DisplayPlatform.h"
#include "Form.h"
#include "NativeWindow.h"
#include "X11Stacking.h"

namespace {

// Many changes come in a burst (a window manager framing a new window): look once
// they have settled a little. Each look answers a whole burst with one raise, so
// that another program raising itself on every change does not set off a raise
// for each of its own.
constexpr int kSettleMs = 20;

class StackingWatch : public QObject {
  public:
    StackingWatch() : QObject(qApp) {
        if (stacking_.Broken()) return;
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleMs);
        connect(&settle_, &QTimer::timeout, this, [this] { RaiseIfCovered(); });
        notifier_ = new QSocketNotifier(stacking_.Socket(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
    }

  private:
    void ReadEvents() {
        const bool changed = stacking_.TakeEvents();
        if (stacking_.Broken()) notifier_->setEnabled(false);
        if (changed && !settle_.isActive()) settle_.start();
    }

    // The program's shown windows: the main form first, its dialogs last, so that
    // raising them in this order leaves a dialog above the saver.
    static std::vector<QWidget*> OwnShownWindows() {
        std::vector<QWidget*> windows;
        const TForm* main = Application ? Application->MainForm() : nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) windows.push_back(w);
        std::stable_partition(windows.begin(), windows.end(), [main](QWidget* w) {
            return (main && w == &WidgetOf(*main)) ||
                   w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        });
        return windows;
    }

    void RaiseIfCovered() {
        CheckStacking();
        // The round trips above may have read stacking events off the socket,
        // where the notifier never sees them: take them now.
        ReadEvents();
    }

    void CheckStacking() {
        const std::vector<QWidget*> own = OwnShownWindows();
        if (own.empty()) return;
        std::set<uint32_t> ownTopLevels;
        for (QWidget* w : own)
            ownTopLevels.insert(stacking_.TopLevelOf(static_cast<uint32_t>(w->winId())));
        if (!stacking_.NoneShownAbove(ownTopLevels))
            for (QWidget* w : own)
                w->raise();
        if (stacking_.FocusIsAmong(ownTopLevels)) return;
        // The last shown window that takes the focus: a dialog over the saver.
        const auto taker = std::find_if(own.rbegin(), own.rend(), [](QWidget* w) {
            return !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        });
        if (taker != own.rend()) (*taker)->activateWindow();
    }

    X11Stacking stacking_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
};

}  // namespace

void StayOnTop() {
    // Only on X does the program see and change the stacking of other windows; a
    // Wayland compositor keeps a full-screen window and its dialogs on top itself.
    if (!OnX11()) return;
    static StackingWatch* watch = nullptr;
    if (!watch && qApp) watch = new StackingWatch;
}
