// Windows found by class on X11: walks the window tree from the root and
// compares the class half of each window's WM_CLASS.
#include "WindowClass.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "NativeWindowClass.h"
#include "X11Connection.h"

namespace {

constexpr const char* kClassProperty = "zenuvaWindowClass";
// A window manager puts each shown window into a frame, sometimes inside a
// virtual root: a few levels below the root reach every application window.
constexpr int kSearchDepth = 4;

// The class half of WM_CLASS ("instance\0class\0").
bool HasClass(xcb_get_property_reply_t* reply, const char* className) {
    if (!reply || reply->format != 8) return false;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    const void* end = std::memchr(data, '\0', length);
    if (!end) return false;
    const char* cls = static_cast<const char*>(end) + 1;
    const size_t rest = static_cast<size_t>(data + length - cls);
    const size_t wanted = std::strlen(className);
    return rest >= wanted && std::strncmp(cls, className, wanted) == 0 &&
           (rest == wanted || cls[wanted] == '\0');
}

HWND FindOnDisplay(xcb_connection_t* c, const char* className) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::vector<xcb_window_t> level{screen->root};
    for (int depth = 0; depth < kSearchDepth && !level.empty(); ++depth) {
        // Ask for every window of the level at once, then read the answers.
        std::vector<xcb_get_property_cookie_t> classes;
        std::vector<xcb_query_tree_cookie_t> trees;
        for (xcb_window_t w : level) {
            classes.push_back(
                xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256));
            trees.push_back(xcb_query_tree(c, w));
        }
        std::vector<xcb_window_t> next;
        HWND found = 0;
        for (size_t i = 0; i < level.size(); ++i) {
            xcb_get_property_reply_t* prop = xcb_get_property_reply(c, classes[i], nullptr);
            if (!found && HasClass(prop, className)) found = level[i];
            free(prop);
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, trees[i], nullptr);
            if (tree) {
                const xcb_window_t* kids = xcb_query_tree_children(tree);
                next.insert(next.end(), kids, kids + xcb_query_tree_children_length(tree));
                free(tree);
            }
        }
        if (found) return found;
        level.swap(next);
    }
    return 0;
}

HWND FindAmongOwnWindows(const char* className) {
    if (!qApp) return 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->property(kClassProperty).toString() == QLatin1String(className))
            return static_cast<HWND>(w->winId() ? w->winId() : reinterpret_cast<uintptr_t>(w));
    return 0;
}

}  // namespace

void SetNativeWindowClass(QWidget& window, const char* className) {
    window.setProperty(kClassProperty, QString::fromLatin1(className));
    xcb_connection_t* c = X11Connection();
    const WId id = window.winId();  // creates the native window, still unmapped
    if (!c) return;
    std::string value = QCoreApplication::applicationName().toStdString();
    value.push_back('\0');
    value += className;
    value.push_back('\0');
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(id), XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(value.size()), value.data());
    xcb_flush(c);
}

HWND FindWindowA(const char* className, const char* /*windowName*/) {
    if (xcb_connection_t* c = X11Connection()) return FindOnDisplay(c, className);
    if (!qApp && std::getenv("DISPLAY")) {
        // Before the toolkit is up: look with a connection of our own.
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        HWND found = xcb_connection_has_error(c) ? 0 : FindOnDisplay(c, className);
        xcb_disconnect(c);
        return found;
    }
    return FindAmongOwnWindows(className);
}
