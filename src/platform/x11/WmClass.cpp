// WM_CLASS written on the toolkit's connection, and windows found by class: the
// search walks the window tree from the root and compares the class half of each
// window's WM_CLASS.
#include "WmClass.h"

#include <xcb/xcb.h>

#include <cstring>
#include <vector>

#include "X11Connection.h"
#include "XcbReply.h"

namespace {

// A window manager puts each shown window into a frame, sometimes inside a
// virtual root: a few levels below the root reach every application window.
constexpr int kSearchDepth = 4;
// The longest WM_CLASS value read, in 32-bit units: room for any program's
// instance and class names.
constexpr uint32_t kClassLengthUnits = 256;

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

uint32_t FindOnDisplay(xcb_connection_t* c, const char* className) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::vector<xcb_window_t> level{screen->root};
    for (int depth = 0; depth < kSearchDepth && !level.empty(); ++depth) {
        // Ask for every window of the level at once, then read the answers.
        std::vector<xcb_get_property_cookie_t> classes;
        std::vector<xcb_query_tree_cookie_t> trees;
        for (xcb_window_t w : level) {
            classes.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0,
                                               kClassLengthUnits));
            trees.push_back(xcb_query_tree(c, w));
        }
        std::vector<xcb_window_t> next;
        uint32_t found = 0;
        for (size_t i = 0; i < level.size(); ++i) {
            const Reply<xcb_get_property_reply_t> prop(
                xcb_get_property_reply(c, classes[i], nullptr));
            if (!found && HasClass(prop.get(), className)) found = level[i];
            const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, trees[i], nullptr));
            if (tree) {
                const xcb_window_t* kids = xcb_query_tree_children(tree.get());
                next.insert(next.end(), kids, kids + xcb_query_tree_children_length(tree.get()));
            }
        }
        if (found) return found;
        level.swap(next);
    }
    return 0;
}

}  // namespace

void SetWmClass(uint32_t window, const std::string& instance, const char* className) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    std::string value = instance;
    value.push_back('\0');
    value += className;
    value.push_back('\0');
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(value.size()), value.data());
    xcb_flush(c);
}

uint32_t FindWindowOfClass(const char* className) {
    if (xcb_connection_t* c = X11Connection()) return FindOnDisplay(c, className);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const uint32_t found = xcb_connection_has_error(c) ? 0 : FindOnDisplay(c, className);
    xcb_disconnect(c);
    return found;
}
