// Starting and ending the window manager, and the window manager's view of the
// window tree: frames, the stacking order, close requests.
#include "WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <initializer_list>
#include <stdexcept>

#include "Wait.h"
#include "XInput.h"

namespace {

// The window manager announces itself with this property on the root once it
// manages the screen.
bool WindowManagerRunning(const XSession& x) {
    const Atom check = XInternAtom(x.Get(), "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property is still Success, with a count of 0, so the count decides. Asking for
    // XA_WINDOW also gives 0 items when the property has another type.
    const int status = XGetWindowProperty(x.Get(), x.Root(), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    const bool present = status == Success && count == 1;
    if (data) XFree(data);
    return present;
}

}  // namespace

WindowManager::WindowManager(const std::string& program, const std::string& displayName) {
    char folder[] = "/tmp/zenuva-wm-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a home folder");
    home_ = folder;
    // Fluxbox sets its style's wallpaper with a helper that, on a bare X server,
    // pops up a message box over the test: no wallpaper.
    std::filesystem::create_directories(home_ / ".fluxbox");
    // The temporary stream closes at the end of this statement, so the overlay is on disk before
    // the program starts and reads it.
    std::ofstream(home_ / ".fluxbox" / "overlay") << "background: none\n";
    ChildOptions options;
    options.arguments = {"/usr/bin/" + program};
    options.environment = {{"DISPLAY", displayName},
                           {"HOME", home_.string()},
                           {"XDG_CONFIG_HOME", (home_ / ".config").string()},
                           {"XDG_CACHE_HOME", (home_ / ".cache").string()}};
    process_ = std::make_unique<ChildProcess>(options);
    XSession x(displayName);
    // The wait also ends when the process dies, so a failed start is reported at once instead of
    // after the full ten seconds. The second IsRunning tells that case from a screen that is now
    // managed.
    if (!WaitUntil([&] { return WindowManagerRunning(x) || !process_->IsRunning(); }) ||
        !process_->IsRunning())
        throw std::runtime_error(program + " did not start managing the screen");
}

WindowManager::~WindowManager() {
    // Stopping comes first, because a program still running could write into the home while it is
    // being removed.
    process_->Stop(SIGTERM, std::chrono::seconds(5));
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

// Climbs one parent at a time. For a client inside a frame, the first query gives the frame as
// parent and the second gives the root, so the frame is returned.
Window TopLevelOf(const XSession& x, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // If a window vanishes during the climb, the last one reached is returned; the caller
        // cannot tell this from a real top-level window.
        if (!XQueryTree(x.Get(), window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
        // A parent of 0 occurs only for the root itself, which is then its own answer.
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

Window TopmostWindow(const XSession& x) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.Get(), x.Root(), &root, &parent, &children, &count)) return 0;
    const ScreenSize size = x.Size();
    Window topmost = 0;
    // XQueryTree lists children from bottom to top, so the last one that passes is the topmost.
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window counts as on the screen if at least one pixel column and row overlap it: with x
        // = -10 and a width of 10 the right edge is 0, which is off.
        const bool onScreen = XGetWindowAttributes(x.Get(), children[i], &a) && a.x + a.width > 0 &&
                              a.y + a.height > 0 && a.x < size.width && a.y < size.height;
        // An InputOnly window can be viewable yet shows nothing, so it must not hide the real
        // topmost window.
        if (onScreen && a.map_state == IsViewable && a.c_class == InputOutput)
            topmost = children[i];
    }
    if (children) XFree(children);
    return topmost;
}

namespace {

// A client message about the window, sent where its type belongs: to the window
// itself, or to the root for the window manager.
void SendMessage(const XSession& x, Window window, Window to, const char* type,
                 std::initializer_list<long> data) {
    // Zeroed, so that data slots a caller does not fill are sent as 0, as with the single value of
    // RequestMinimize.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x.Get(), type, False);
    event.xclient.format = 32;
    // A message of format 32 has room for five values; a longer list would write past the array.
    // The longest one here has four.
    int i = 0;
    for (long value : data)
        event.xclient.data.l[i++] = value;
    // On the root, these masks deliver the event to clients that selected them there, as a window
    // manager does. With an empty mask the server sends it to the client that created the window.
    const long mask =
        to == x.Root() ? SubstructureRedirectMask | SubstructureNotifyMask : NoEventMask;
    XSendEvent(x.Get(), to, False, mask, &event);
    x.Sync();
}

long AtomOf(const XSession& x, const char* name) {
    return static_cast<long>(XInternAtom(x.Get(), name, False));
}

// The source indication of a request made by an ordinary application.
constexpr long kFromApplication = 1;
constexpr long kAddState = 1;

}  // namespace

// This is only a request: the program that owns the window decides whether to close it, so callers
// have to wait for the result.
void RequestClose(const XSession& x, Window window) {
    SendMessage(x, window, window, "WM_PROTOCOLS", {AtomOf(x, "WM_DELETE_WINDOW"), CurrentTime});
}

void ClickFrameButton(const XSession& x, Window window, FrameOffset button) {
    XWindowAttributes frame;
    if (!XGetWindowAttributes(x.Get(), TopLevelOf(x, window), &frame)) return;
    // The frame is a child of the root, so its position is already in root coordinates. The x
    // offset counts from the right edge and is negative for a point inside: a frame at x = 100,
    // 400 wide, with an offset of -15 is clicked at 485.
    MovePointer(x, frame.x + frame.width + button.x, frame.y + button.y);
    ClickButton(x, 1);
}

void RequestActivation(const XSession& x, Window window) {
    // The values are the source, the time of the request and the requester's own active window,
    // where 0 means none.
    SendMessage(x, window, x.Root(), "_NET_ACTIVE_WINDOW", {kFromApplication, CurrentTime, 0});
}

void RequestMinimize(const XSession& x, Window window) {
    SendMessage(x, window, x.Root(), "WM_CHANGE_STATE", {IconicState});
}

void RequestMaximize(const XSession& x, Window window) {
    // One _NET_WM_STATE message can change two states, so both directions are maximized together;
    // the source comes fourth here, not first.
    SendMessage(x, window, x.Root(), "_NET_WM_STATE",
                {kAddState, AtomOf(x, "_NET_WM_STATE_MAXIMIZED_VERT"),
                 AtomOf(x, "_NET_WM_STATE_MAXIMIZED_HORZ"), kFromApplication});
}

std::vector<std::string> AllowedActions(const XSession& x, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(x.Get(), "_NET_WM_ALLOWED_ACTIONS", False);
    std::vector<std::string> names;
    if (XGetWindowProperty(x.Get(), window, property, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        format == 32) {
        // Xlib returns items of format 32 as an array of longs, whatever the size of a long, so
        // they can be read as Atoms. A missing property has format 0 and never gets here.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(x.Get(), atoms[i]);
            if (name) names.emplace_back(name);
            if (name) XFree(name);
        }
    }
    if (data) XFree(data);
    return names;
}

PropertyWatch::PropertyWatch(const XSession& x, Window window, const char* property)
    : x_(x), window_(window), property_(XInternAtom(x.Get(), property, False)) {
    // This replaces the event mask this connection had on the window. The sync makes sure the
    // server has the new mask before the caller sends the request whose effect is watched.
    XSelectInput(x.Get(), window, PropertyChangeMask);
    x.Sync();
}

bool PropertyWatch::Changed() {
    // The sync brings in the notices the server has already sent, so the loop below sees them
    // without blocking.
    x_.Sync();
    XEvent event;
    // Takes only this window's property events and leaves others queued. Changes to other
    // properties are dropped, and once changed_ is true it stays true.
    while (XCheckTypedWindowEvent(x_.Get(), window_, PropertyNotify, &event))
        changed_ |= event.xproperty.atom == property_;
    return changed_;
}
