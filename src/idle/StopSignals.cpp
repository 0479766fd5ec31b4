// The self-pipe: the only thing a signal handler may safely do here is write().
// The handlers are reset to the default by exec, so the command the launcher runs
// gets the signals as usual.
#include "StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace {

int writeEnd = -1;

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(writeEnd, &byte, 1);
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT};

}  // namespace

StopSignals::StopSignals(std::function<void()> stop) {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2 failed");
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this, stop = std::move(stop)] {
        char bytes[16];
        while (read(pipe_[0], bytes, sizeof bytes) > 0) {
        }
        stop();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals)
        sigaction(signal, &action, nullptr);
}

StopSignals::~StopSignals() {
    for (int signal : kStopSignals)
        ::signal(signal, SIG_DFL);
    notifier_.reset();
    close(pipe_[0]);
    close(pipe_[1]);
    writeEnd = -1;
}
