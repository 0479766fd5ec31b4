// A horizontal arrow control: two arrow buttons side by side that step a position
// within a range, the left one down and the right one up. It shows no number of
// its own; a program copies the position where it wants it.
//
// A click on an arrow first raises OnChanging with Position still at its old
// value; unless the handler refuses, the position then moves one Increment,
// stopping at Min or Max (it does not wrap). A click against an end raises
// OnChanging like any other and leaves the position where it is. Setting the
// position, or the range, from the program raises nothing and keeps the position
// within the range.
#pragma once

#include <cstdint>
#include <functional>

#include "Control.h"

enum TUDBtnType { btNext, btPrev };  // the right (increasing) and the left arrow

class UpDownWindow;

class TUpDown : public TControlOf<UpDownWindow> {
  public:
    explicit TUpDown(const TControlParent& parent);

    void SetMin(int16_t min);
    int16_t Min() const { return min_; }
    void SetMax(int16_t max);
    int16_t Max() const { return max_; }
    void SetIncrement(int32_t increment) { increment_ = increment; }
    int32_t Increment() const { return increment_; }
    void SetPosition(int16_t position);
    int16_t Position() const { return position_; }

    // What a click on that arrow does.
    void Click(TUDBtnType button);

    std::function<void(TObject* sender, bool& allowChange)> OnChanging;

  private:
    // The position moved into [Min, Max]; with Min above Max, Max wins.
    int16_t Clamped(int64_t position) const;

    int16_t min_ = 0;
    int16_t max_ = 100;
    int32_t increment_ = 1;
    int16_t position_ = 0;
};
