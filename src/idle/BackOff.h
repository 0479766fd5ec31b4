// How long the launcher holds back the next start after a command that failed or
// ended at once: doubling with each such run in a row, up to a ceiling, and back
// to nothing after a run that went as it should.
#pragma once

#include <chrono>

class BackOff {
  public:
    static constexpr std::chrono::milliseconds kFirstDelay{2000};
    static constexpr std::chrono::milliseconds kMaxDelay{5 * 60 * 1000};

    // A run that failed or ended at once.
    void Failed();
    // A run that lasted until the user ended it.
    void Succeeded() { delay_ = std::chrono::milliseconds::zero(); }
    // How long after the last run's end the next start must wait; zero after a
    // good run.
    std::chrono::milliseconds Delay() const { return delay_; }

  private:
    std::chrono::milliseconds delay_{0};
};
