// SIGTERM and SIGINT as events of the Qt event loop: the handler only writes a
// byte to a pipe, which the loop reads, so that the launcher ends in an orderly
// way (its saver ended, the X server's settings restored).
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

class StopSignals {
  public:
    // Calls stop from the event loop when either signal comes. One at a time.
    explicit StopSignals(std::function<void()> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};
