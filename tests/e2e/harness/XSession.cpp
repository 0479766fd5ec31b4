// Opening the test's X connection. The programs under test create and destroy
// windows while the test looks at them, so a request about a window that has just
// gone must not end the test binary, as Xlib's default error handler would.
#include "XSession.h"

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

ScreenSize XSession::Size() const {
    const int screen = DefaultScreen(display_);
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}
