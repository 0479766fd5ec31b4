// Starting and ending the private Xvfb. The server picks a free display number
// itself (-displayfd) and writes it only once it accepts connections, so two test
// binaries started at once never race for the same number.
#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the display number that Xvfb writes on the pipe, up to the newline.
std::string ReadDisplayNumber(int fd, ChildProcess& server) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline && server.IsRunning()) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0) break;  // the server closed the pipe without an answer
        if (c == '\n') return number;
        number.push_back(c);
    }
    return {};
}

}  // namespace

XvfbServer::XvfbServer(ScreenSize size, XvfbOptions serverOptions) : size_(size) {
    char logTemplate[] = "/tmp/zenuva-xvfb-XXXXXX.log";
    const int logFd = mkstemps(logTemplate, 4);
    if (logFd >= 0) close(logFd);
    logFile_ = logTemplate;

    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    // The read end stays with us; the write end is inherited by Xvfb under its
    // own number, which the command line names.
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height) +
                               "x" + std::to_string(serverOptions.depth);
    ChildOptions options;
    options.arguments = {"/usr/bin/Xvfb",
                         "-displayfd",
                         std::to_string(pipeFds[1]),
                         "-screen",
                         "0",
                         screen,
                         "-wr",
                         "-noreset",
                         "-nolisten",
                         "tcp"};
    if (!serverOptions.sharedMemory) {
        options.arguments.push_back("-extension");
        options.arguments.push_back("MIT-SHM");
    }
    options.outputFile = logFile_;
    process_ = std::make_unique<ChildProcess>(options);
    close(pipeFds[1]);
    const std::string number = ReadDisplayNumber(pipeFds[0], *process_);
    close(pipeFds[0]);
    if (number.empty()) {
        process_->Stop(SIGTERM, std::chrono::seconds(5));
        throw std::runtime_error("Xvfb did not start:\n" + ReadAll(logFile_));
    }
    displayName_ = ":" + number;

    // Answering the pipe already means ready; one connection proves it.
    Display* probe = XOpenDisplay(displayName_.c_str());
    if (!probe) {
        process_->Stop(SIGTERM, std::chrono::seconds(5));
        throw std::runtime_error("Xvfb on " + displayName_ + " accepts no connection");
    }
    XCloseDisplay(probe);
}

XvfbServer::~XvfbServer() {
    process_->Stop(SIGTERM, std::chrono::seconds(5));
    std::remove(logFile_.c_str());
}
