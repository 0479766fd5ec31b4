// Starting and ending the window manager, and the window manager's view of the
// window tree: frames, the stacking order, close requests.
#include "WindowManager.h"

#include <X11/Xatom.h>
#include <signal.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "Wait.h"

namespace {

// The window manager announces itself with this property on the root once it
// manages the screen.
bool WindowManagerRunning(const XSession& x) {
    const Atom check = XInternAtom(x.Get(), "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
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
    std::ofstream(home_ / ".fluxbox" / "overlay") << "background: none\n";
    ChildOptions options;
    options.arguments = {"/usr/bin/" + program};
    options.environment = {{"DISPLAY", displayName},
                           {"HOME", home_.string()},
                           {"XDG_CONFIG_HOME", (home_ / ".config").string()},
                           {"XDG_CACHE_HOME", (home_ / ".cache").string()}};
    process_ = std::make_unique<ChildProcess>(options);
    XSession x(displayName);
    if (!WaitUntil([&] { return WindowManagerRunning(x) || !process_->IsRunning(); }) ||
        !process_->IsRunning())
        throw std::runtime_error(program + " did not start managing the screen");
}

WindowManager::~WindowManager() {
    process_->Stop(SIGTERM, std::chrono::seconds(5));
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

Window TopLevelOf(const XSession& x, Window window) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.Get(), window, &root, &parent, &children, &count)) return window;
        if (children) XFree(children);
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
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        const bool onScreen = XGetWindowAttributes(x.Get(), children[i], &a) && a.x + a.width > 0 &&
                              a.y + a.height > 0 && a.x < size.width && a.y < size.height;
        if (onScreen && a.map_state == IsViewable && a.c_class == InputOutput)
            topmost = children[i];
    }
    if (children) XFree(children);
    return topmost;
}

void RequestClose(const XSession& x, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x.Get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.Get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.Get(), window, False, NoEventMask, &event);
    x.Sync();
}
