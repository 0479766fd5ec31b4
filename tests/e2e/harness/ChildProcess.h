// A program started by a test: its start with a chosen environment, the wait for
// its exit with a timeout, and its end by process id. A child never outlives the
// object that started it, nor the test binary.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// How a child ended, as a test compares it: EXPECT_EQ(child.WaitForExit(t), ExitStatus::Code(0)).
struct ExitStatus {
    enum Kind { kExited, kSignalled, kTimedOut };
    Kind kind = kTimedOut;
    int value = 0;  // the exit code or the signal number

    static ExitStatus Code(int code) { return {kExited, code}; }
    friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

struct ChildOptions {
    std::vector<std::string> arguments;              // argument 0 is the program's path
    std::map<std::string, std::string> environment;  // set on top of the test's own
    std::vector<std::string> unsetEnvironment;
    std::string outputFile;  // stdout and stderr go here; /dev/null when empty
};

class ChildProcess {
  public:
    // Starts the program; throws std::runtime_error when it cannot be started.
    explicit ChildProcess(const ChildOptions& options);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is killed and reaped.
    ~ChildProcess();

    pid_t Pid() const { return pid_; }
    bool IsRunning();
    // Waits up to the timeout. On timeout the child is killed with SIGKILL and
    // reaped, and the answer is kTimedOut.
    ExitStatus WaitForExit(std::chrono::milliseconds timeout);
    // Sends the signal, then waits up to the grace time before SIGKILL.
    ExitStatus Stop(int signal, std::chrono::milliseconds grace);
    // How it ended, once it has.
    std::optional<ExitStatus> Outcome() const { return status_; }

  private:
    bool Reap(bool block);
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};
