// Starting, waiting for and ending child processes with fork and exec.
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Both waiting loops sleep this long between checks, so an exit is noticed about 5 ms late at
// worst.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// Runs in the child between fork and exec: only async-signal-safe calls, and no
// return on failure.
[[noreturn]] void ExecChild(const std::vector<char*>& argv, int outputFd, pid_t parent) {
    // The child dies with the test binary, whatever kills it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would ever come; a changed
    // parent id reveals that case.
    if (getppid() != parent) _exit(127);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    execv(argv[0], argv.data());
    // Reached only when execv fails. The parent sees that as exit status 127, not as an exception
    // from the constructor.
    _exit(127);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    switch (status.kind) {
        case ExitStatus::kExited: return out << "exit status " << status.value;
        case ExitStatus::kSignalled:
            return out << "killed by signal " << status.value << " (" << strsignal(status.value)
                       << ")";
        case ExitStatus::kTimedOut: return out << "still running at the timeout (then killed)";
    }
    return out;
}

ChildProcess::ChildProcess(const ChildOptions& options) {
    if (options.arguments.empty()) throw std::invalid_argument("no program to start");
    const std::string output = options.outputFile.empty() ? "/dev/null" : options.outputFile;
    // The child's copies on descriptors 1 and 2 do not inherit close-on-exec, so they alone
    // survive exec. O_APPEND lets several children share one file without overwriting each other's
    // output.
    const int outputFd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (outputFd < 0) throw std::runtime_error("cannot open " + output + ": " + strerror(errno));

    // Everything the child needs is prepared before the fork.
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the fork; execv does not modify
    // them.
    for (const std::string& a : options.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();

    // setenv and unsetenv are not safe after fork: the environment is changed
    // around the fork instead, and put back at once in the parent.
    std::map<std::string, std::optional<std::string>> saved;
    // Keeps only the first value seen, so a name both set and unset by the options still gets its
    // original value back. An empty optional means the variable did not exist.
    auto remember = [&](const std::string& name) {
        if (saved.count(name)) return;
        const char* old = std::getenv(name.c_str());
        saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    };
    for (const auto& [name, value] : options.environment) {
        remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    for (const std::string& name : options.unsetEnvironment) {
        remember(name);
        unsetenv(name.c_str());
    }
    pid_ = fork();
    if (pid_ == 0) ExecChild(argv, outputFd, parent);
    // Taken before the restoring calls below, which may overwrite errno.
    const int forkError = errno;
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    close(outputFd);
    if (pid_ < 0) throw std::runtime_error(std::string("fork failed: ") + strerror(forkError));
}

// Once a status is recorded the process is reaped and its id may belong to another, so no signal
// is sent.
ChildProcess::~ChildProcess() {
    if (!status_) Stop(SIGKILL, std::chrono::seconds(10));
}

// Collects the exit status once and keeps it; later calls answer from status_ without another
// waitpid. Returns false only when not blocking and the child still runs.
bool ChildProcess::Reap(bool block) {
    if (status_) return true;
    int raw = 0;
    const pid_t r = waitpid(pid_, &raw, block ? 0 : WNOHANG);
    if (r == 0) return false;
    if (r < 0) {
        // Not ours any more (never happens unless someone reaped it for us).
        status_ = ExitStatus{ExitStatus::kSignalled, 0};
        return true;
    }
    status_ = WIFEXITED(raw) ? ExitStatus::Code(WEXITSTATUS(raw))
                             : ExitStatus{ExitStatus::kSignalled, WTERMSIG(raw)};
    return true;
}

bool ChildProcess::IsRunning() { return !Reap(false); }

// Checks the child before the clock, so even a zero timeout reports a child that has already
// ended. On a timeout this call returns kTimedOut, while status_ keeps what waitpid reported,
// usually signal 9, for later calls.
ExitStatus ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            // Blocks until the killed child is collected, leaving no zombie.
            Reap(true);
            return {ExitStatus::kTimedOut, 0};
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return *status_;
}

// Unlike WaitForExit, returns the real status even after the grace runs out: a child that handles
// the signal and exits with 0 gives code 0, one killed here gives signal 9.
ExitStatus ChildProcess::Stop(int signal, std::chrono::milliseconds grace) {
    if (Reap(false)) return *status_;
    kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            Reap(true);
            break;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return *status_;
}
