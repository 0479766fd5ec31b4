// The saver's scene running in a window of another program: the scene window
// itself is never shown; its image draws into the memory the target window is
// shown from and flushes there, an exposure sends the whole picture again, a new
// window size lays the scene out afresh, and the window's end ends the module.
// On a scaled desktop the scene is the window's size divided by the scale, each
// of its pixels shown as a square.
#pragma once

#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <memory>

#include "TargetWindow.h"
#include "WindowPresenter.h"

class TForm1;

class SceneInWindow {
  public:
    // The scene must be made already, at the window's size divided by the scale.
    SceneInWindow(xcb_connection_t* connection, const TargetWindow& window, int32_t scale,
                  TForm1& scene);

  private:
    void HandleEvents();
    void HandleQueuedEvents();
    void HandleEvent(const xcb_generic_event_t& event);
    void Resize(int32_t width, int32_t height);
    [[noreturn]] void End(int status, const char* message);

    xcb_connection_t* connection_;
    TargetWindow window_;
    int32_t scale_;
    TForm1& scene_;
    WindowPresenter presenter_;
    QSocketNotifier notifier_;
};
