// The primary screen's size in device pixels.
#pragma once

#include <cstdint>

class TScreen {
  public:
    int32_t Width() const;
    int32_t Height() const;

    // Tests give the program a screen of their choosing; 0 x 0 restores the real one.
    void SetSizeForTesting(int32_t width, int32_t height);

  private:
    int32_t testWidth_ = 0;
    int32_t testHeight_ = 0;
};

extern TScreen* Screen;
