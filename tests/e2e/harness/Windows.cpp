// The window tree as the X server reports it, read through Xlib. A window may
// vanish between two requests about it; such a window is simply left out.
#include "Windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <sstream>

namespace {

std::string Utf8Property(Display* d, Window w, const char* name) {
    const Atom property = XInternAtom(d, name, False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // The length is in units of 32 bits, so 1024 reads at most 4096 bytes; a longer value is cut
    // there.
    if (XGetWindowProperty(d, w, property, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // With another type the server returns no items but still reports the real type, so the
        // value stays empty and Title falls back to WM_NAME.
        if (type == utf8 && format == 8) value.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return value;
}

std::string Title(Display* d, Window w) {
    std::string title = Utf8Property(d, w, "_NET_WM_NAME");
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

// Walks the tree depth first, appending each window before going into its children. A window that
// fails a query here is skipped with everything below it.
void Collect(const XSession& x, Window parent, int level, std::vector<WindowInfo>& out) {
    Display* d = x.Get();
    Window root = 0, ignored = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &root, &ignored, &children, &count)) return;
    // Copied so that Xlib's list can be freed before the recursion. Without children the pointer
    // is null and the count 0, which gives an empty vector.
    std::vector<Window> kids(children, children + count);
    if (children) XFree(children);
    for (Window w : kids) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, w, &attributes)) continue;
        WindowInfo info;
        info.id = w;
        info.parent = parent;
        info.level = level;
        XClassHint hint{};
        if (XGetClassHint(d, w, &hint)) {
            if (hint.res_name) info.instanceName = hint.res_name;
            if (hint.res_class) info.className = hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        info.title = Title(d, w);
        Window child = 0;
        // The attributes hold a position relative to the parent, which for a framed window is the
        // frame. Translating the window's own origin gives root coordinates at any depth: a client
        // at (5, 20) in a borderless frame at (100, 50) gets (105, 70).
        XTranslateCoordinates(d, w, root, 0, 0, &info.x, &info.y, &child);
        info.width = attributes.width;
        info.height = attributes.height;
        info.viewable = attributes.map_state == IsViewable;
        info.overrideRedirect = attributes.override_redirect;
        out.push_back(info);
        Collect(x, w, level + 1, out);
    }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const WindowInfo& w) {
    return out << "window 0x" << std::hex << w.id << std::dec << " level " << w.level << " class \""
               << w.instanceName << "\"/\"" << w.className << "\" title \"" << w.title << "\" "
               << w.width << "x" << w.height << "+" << w.x << "+" << w.y
               << (w.viewable ? " viewable" : " unmapped")
               << (w.overrideRedirect ? " override-redirect" : "");
}

std::string Describe(const std::vector<WindowInfo>& windows) {
    std::ostringstream out;
    for (const WindowInfo& w : windows)
        out << "  " << w << "\n";
    return windows.empty() ? "  (no window)\n" : out.str();
}

std::vector<WindowInfo> ListWindows(const XSession& x) {
    std::vector<WindowInfo> windows;
    // One consistent picture of the tree: no client changes it while we read.
    XGrabServer(x.Get());
    Collect(x, x.Root(), 1, windows);
    XUngrabServer(x.Get());
    // The ungrab may still sit in Xlib's output buffer; until it reaches the server, all other
    // clients stay blocked.
    x.Sync();
    return windows;
}

std::vector<WindowInfo> ListViewableWindows(const XSession& x) {
    std::vector<WindowInfo> windows = ListWindows(x);
    std::erase_if(windows, [](const WindowInfo& w) { return !w.viewable; });
    return windows;
}

std::vector<WindowInfo> FindWindowsOfClass(const XSession& x, const std::string& className) {
    std::vector<WindowInfo> windows = ListWindows(x);
    // The comparison is exact and case-sensitive, and covers the class half of WM_CLASS, not the
    // instance name.
    std::erase_if(windows, [&](const WindowInfo& w) { return w.className != className; });
    return windows;
}

bool IsFullScreen(const WindowInfo& w, const XSession& x) {
    const ScreenSize size = x.Size();
    // Any offset or difference in size fails, so a window at +0+1 is not full screen even if its
    // size matches.
    return w.viewable && w.x == 0 && w.y == 0 && w.width == size.width && w.height == size.height;
}

std::optional<WindowInfo> WaitForWindow(const XSession& x,
                                        const std::function<bool(const WindowInfo&)>& condition,
                                        std::chrono::milliseconds timeout) {
    std::optional<WindowInfo> found;
    WaitUntil(
        [&] {
            // Each poll takes a fresh list, and the first match in tree order wins, so a parent
            // comes before its children. The server is no longer grabbed when the condition runs,
            // so the condition may make requests of its own.
            for (const WindowInfo& w : ListWindows(x))
                if (condition(w)) {
                    found = w;
                    return true;
                }
            return false;
        },
        timeout);
    // Set only on a match, so a timeout returns an empty optional. The result is a snapshot: the
    // window may have moved or gone since.
    return found;
}

std::optional<WindowInfo> WaitForWindowOfClass(const XSession& x, const std::string& className,
                                               std::chrono::milliseconds timeout) {
    return WaitForWindow(
        x, [&](const WindowInfo& w) { return w.className == className; }, timeout);
}

std::optional<WindowInfo> WaitForViewableWindowOfClass(const XSession& x,
                                                       const std::string& className,
                                                       std::chrono::milliseconds timeout) {
    return WaitForWindow(
        x, [&](const WindowInfo& w) { return w.viewable && w.className == className; }, timeout);
}

std::optional<WindowInfo> WaitForFullScreenWindow(const XSession& x,
                                                  std::chrono::milliseconds timeout) {
    // The screen size is asked for again at each look, through IsFullScreen, not fixed when the
    // wait begins.
    return WaitForWindow(
        x, [&](const WindowInfo& w) { return IsFullScreen(w, x); }, timeout);
}

MapWatcher::MapWatcher(const std::string& displayName) : session_(displayName) {
    // Every top-level window is a child of the root (a window manager's frame
    // too): its map events come to whoever selected SubstructureNotify there.
    XSelectInput(session_.Get(), session_.Root(), SubstructureNotifyMask);
    // Once this returns, the server has the event mask, so a program started after the constructor
    // cannot map a window unseen.
    session_.Sync();
}

std::vector<Window> MapWatcher::Mapped() {
    Display* d = session_.Get();
    // Fetches the events of every map the server has handled so far, so the loop drains them
    // without waiting for more.
    session_.Sync();
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        // The list grows over the watcher's life and is not cleared between calls. A window mapped
        // twice appears twice, and one destroyed since remains.
        if (event.type == MapNotify && event.xmap.event == session_.Root())
            mapped_.push_back(event.xmap.window);
    }
    return mapped_;
}

TestWindow::TestWindow(XSession& x, const TestWindowOptions& options) : x_(x) {
    Display* d = x.Get();
    const Window parent = options.parent ? options.parent : x.Root();
    const int screen = DefaultScreen(d);
    id_ = XCreateSimpleWindow(d, parent, options.x, options.y, static_cast<unsigned>(options.width),
                              static_cast<unsigned>(options.height), 0, BlackPixel(d, screen),
                              WhitePixel(d, screen));
    // XClassHint wants writable strings, so the const options are copied; both copies must live
    // until XSetClassHint returns.
    std::string instance = options.instanceName, cls = options.className;
    XClassHint hint{instance.data(), cls.data()};
    XSetClassHint(d, id_, &hint);
    XStoreName(d, id_, options.title.c_str());
    // Mapping comes after the class and the title, so that a window manager or a watcher finds
    // both set when the window appears.
    if (options.mapped) XMapWindow(d, id_);
    x.Sync();
}

TestWindow::~TestWindow() {
    // The session must outlive this object, which holds only a reference to it. The sync makes
    // sure the window is gone before the test goes on.
    XDestroyWindow(x_.Get(), id_);
    x_.Sync();
}

Window KeyboardFocus(const XSession& x) {
    Window focus = 0;
    int revert = 0;
    // The result is not always a window's id: X also reports None (0) or PointerRoot (1), when the
    // focus follows the pointer.
    XGetInputFocus(x.Get(), &focus, &revert);
    return focus;
}
