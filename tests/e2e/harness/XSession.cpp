// Opening the test's X connection. The programs under test create and destroy
// windows while the test looks at them, so a request about a window that has just
// gone must not end the test binary, as Xlib's default error handler would.
#include "XSession.h"

#include <X11/Xatom.h>

#include <stdexcept>

namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession(const std::string& displayName) {
    XSetErrorHandler(IgnoreError);
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + displayName);
}

XSession::~XSession() { XCloseDisplay(display_); }

void XSession::SetDotsPerInch(int dotsPerInch) const {
    const std::string resources = "Xft.dpi:\t" + std::to_string(dotsPerInch) + "\n";
    XChangeProperty(display_, Root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    Sync();
}

void XSession::ClearResources() const {
    XDeleteProperty(display_, Root(), XA_RESOURCE_MANAGER);
    Sync();
}

ScreenSize XSession::Size() const {
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}
