// The test's own connection to the X server, with the screen's size and root.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "ScreenSize.h"

class XSession {
  public:
    // Throws std::runtime_error when the display cannot be opened.
    explicit XSession(const std::string& displayName);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* Get() const { return display_; }
    Window Root() const { return DefaultRootWindow(display_); }
    ScreenSize Size() const;
    // Sends what is queued and waits until the server has handled it.
    void Sync() const { XSync(display_, False); }
    // The desktop's resources on the root window, as xrdb leaves them for
    // programs to read: Xft.dpi alone, as GNOME and KDE set it when scaled.
    void SetDotsPerInch(int dotsPerInch) const;
    // No resources, as on a bare server.
    void ClearResources() const;

  private:
    Display* display_;
};
