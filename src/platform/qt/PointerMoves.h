// Tells real pointer movements from the toolkit's repeats: only a change of
// position is a movement, and where the pointer entered a window counts as seen
// (a press there comes with a move to the same place).
#pragma once

#include <QPoint>
#include <optional>

class PointerMoves {
  public:
    void Seen(QPoint global) { lastSeen_ = global; }
    // True, and the place noted, when the pointer is somewhere new.
    bool MovedTo(QPoint global) {
        if (lastSeen_ == global) return false;
        lastSeen_ = global;
        return true;
    }

  private:
    std::optional<QPoint> lastSeen_;
};
