// The primary screen's size in device pixels, or the size of the window a program
// draws into instead of a screen.
#pragma once

#include <cstdint>
#include <functional>

class TScreen {
  public:
    int32_t Width() const;
    int32_t Height() const;

    // Makes the screen this size: a window that stands for the screen (a host's
    // window, or a test's choice). 0 x 0 restores the real screen's size.
    void SetSize(int32_t width, int32_t height);
    // Whether a size was set.
    bool SizeSet() const { return width_ != 0 || height_ != 0; }

    // Called while the program runs, after the primary screen may have taken a
    // new size in the scene's pixels: a new resolution, or a new output scale.
    std::function<void()> OnChange;

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

extern TScreen* Screen;
