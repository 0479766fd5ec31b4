// The watch over the stacking order and the focus: a connection of its own
// listens for windows mapped, moved or restacked below the root and for the
// window manager's active window changing, and the toolkit raises the program's
// windows when the topmost shown window is not one of them, and gives the focus
// back when another program's window has it.
#include "StayOnTop.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

#include "Application.h"
#include "Form.h"
#include "NativeWindow.h"
#include "XcbReply.h"

namespace {

// Many changes come in a burst (a window manager framing a new window): look once
// they have settled a little. Each look answers a whole burst with one raise, so
// that another program raising itself on every change does not set off a raise
// for each of its own.
constexpr int kSettleMs = 20;
// The root property in which a window manager names the window it activated.
constexpr const char* kActiveWindowProperty = "_NET_ACTIVE_WINDOW";

class StackingWatch : public QObject {
  public:
    StackingWatch() : QObject(qApp), connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        activeWindowAtom_ = InternAtom(connection_, kActiveWindowProperty);
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
        settle_.setSingleShot(true);
        settle_.setInterval(kSettleMs);
        connect(&settle_, &QTimer::timeout, this, [this] { RaiseIfCovered(); });
        notifier_ =
            new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
    }
    ~StackingWatch() override { xcb_disconnect(connection_); }

  private:
    void ReadEvents() {
        bool changed = false;
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
            const uint8_t type = event->response_type & 0x7f;
            const bool activated =
                type == XCB_PROPERTY_NOTIFY &&
                reinterpret_cast<xcb_property_notify_event_t*>(event.get())->atom ==
                    activeWindowAtom_;
            changed |= activated || type == XCB_MAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY ||
                       type == XCB_CIRCULATE_NOTIFY;
        }
        if (xcb_connection_has_error(connection_)) notifier_->setEnabled(false);
        if (changed && !settle_.isActive()) settle_.start();
    }

    // The child of the root that holds the window: the window itself, or the
    // frame a window manager put it in.
    xcb_window_t TopLevelOf(xcb_window_t window) {
        for (;;) {
            Reply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
            if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) return window;
            window = tree->parent;
        }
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
        // The round trips above may have read stacking events into xcb's queue,
        // where the socket notifier never sees them: take them now.
        ReadEvents();
    }

    void CheckStacking() {
        const std::vector<QWidget*> own = OwnShownWindows();
        if (own.empty()) return;
        std::set<xcb_window_t> ownTopLevels;
        for (QWidget* w : own)
            ownTopLevels.insert(TopLevelOf(static_cast<xcb_window_t>(w->winId())));
        if (!TopmostShownIsOwn(ownTopLevels))
            for (QWidget* w : own)
                w->raise();
        if (FocusIsOwn(ownTopLevels)) return;
        // The last shown window that takes the focus: a dialog over the saver.
        const auto taker = std::find_if(own.rbegin(), own.rend(), [](QWidget* w) {
            return !w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
        });
        if (taker != own.rend()) (*taker)->activateWindow();
    }

    // Whether the keyboard focus is on one of the program's windows, or on none
    // of another program's (nothing, or the root).
    bool FocusIsOwn(const std::set<xcb_window_t>& ownTopLevels) {
        Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        if (!focus || focus->focus == XCB_WINDOW_NONE || focus->focus == root_ ||
            focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
            return true;
        return ownTopLevels.count(TopLevelOf(focus->focus)) > 0;
    }

    // True unless another program's shown window lies above one of ours and on
    // the screen (window managers keep shown windows of their own off it).
    bool TopmostShownIsOwn(const std::set<xcb_window_t>& ownTopLevels) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) return true;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
        std::vector<xcb_get_geometry_cookie_t> geometryCookies;
        for (int i = 0; i < count; ++i) {
            attributeCookies.push_back(xcb_get_window_attributes(connection_, children[i]));
            geometryCookies.push_back(xcb_get_geometry(connection_, children[i]));
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        // Children come bottom to top.
        bool ownSeen = false, covered = false;
        for (int i = 0; i < count; ++i) {
            Reply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(connection_, attributeCookies[i], nullptr));
            Reply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(connection_, geometryCookies[i], nullptr));
            if (ownTopLevels.count(children[i])) {
                ownSeen = true;
                continue;
            }
            const bool shown = attributes && geometry &&
                               attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                               attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
            const bool onScreen = geometry && geometry->x + geometry->width > 0 &&
                                  geometry->y + geometry->height > 0 &&
                                  geometry->x < screen->width_in_pixels &&
                                  geometry->y < screen->height_in_pixels;
            covered |= ownSeen && shown && onScreen;
        }
        return !covered;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t activeWindowAtom_ = XCB_ATOM_NONE;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
};

}  // namespace

void StayOnTop() {
    static StackingWatch* watch = nullptr;
    if (!watch && qApp) watch = new StackingWatch;
}
