// The stacking order and the keyboard focus of the X display's top-level
// windows, seen on a connection of its own: it hears of windows mapped, moved or
// restacked below the root and of the window manager's active window changing,
// and tells, in window ids, whether another window lies above given ones and
// where the focus is.
#pragma once

#include <cstdint>
#include <set>

struct xcb_connection_t;

class X11Stacking {
  public:
    // Connects to the display DISPLAY names and listens on its root.
    X11Stacking();
    ~X11Stacking();
    X11Stacking(const X11Stacking&) = delete;
    X11Stacking& operator=(const X11Stacking&) = delete;

    // True when the connection failed or has broken: no more events come.
    bool Broken() const;
    // The connection's socket, readable when events arrive.
    int Socket() const;
    // Takes every event that has arrived; true when one of them may have changed
    // the stacking or the active window.
    bool TakeEvents();

    // The child of the root that holds the window: the window itself, or the
    // frame a window manager put it in.
    uint32_t TopLevelOf(uint32_t window);
    // True unless another program's shown window lies above one of these
    // top-level windows and on the screen (window managers keep shown windows
    // of their own off it).
    bool NoneShownAbove(const std::set<uint32_t>& topLevels);
    // Whether the keyboard focus is on one of these top-level windows, or on none
    // of another program's (nothing, or the root).
    bool FocusIsAmong(const std::set<uint32_t>& topLevels);

  private:
    xcb_connection_t* connection_;
    uint32_t root_ = 0;
    uint32_t activeWindowAtom_ = 0;
};
