// The arrow control's stepping rule, the same on every platform.
#include "UpDown.h"

#include <algorithm>

void TUpDown::SetMin(int16_t min) {
    min_ = min;
    position_ = Clamped(position_);
}

void TUpDown::SetMax(int16_t max) {
    max_ = max;
    position_ = Clamped(position_);
}

void TUpDown::SetPosition(int16_t position) { position_ = Clamped(position); }

void TUpDown::Click(TUDBtnType button) {
    bool allowChange = true;
    if (OnChanging) OnChanging(this, allowChange);
    if (!allowChange) return;
    // Wide enough for any position plus any increment.
    const int64_t step = button == btNext ? int64_t{increment_} : -int64_t{increment_};
    position_ = Clamped(position_ + step);
}

int16_t TUpDown::Clamped(int64_t position) const {
    return static_cast<int16_t>(std::min<int64_t>(std::max<int64_t>(position, min_), max_));
}
