// Looks for the compositor as a client would: connects to its socket and asks for
// one round trip (wl_display.sync), then closes the connection. A compositor that
// is dying may still let a connection in without ever answering it.
#include "WaylandDisplay.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A live compositor answers at once; one that is busy gets this long.
constexpr int kAnswerTimeoutMs = 1000;

// wl_display.sync on the display object (id 1), its callback given the first
// client id (2): the compositor answers with the callback's done event.
constexpr uint32_t kDisplayObject = 1;
constexpr uint32_t kSyncOpcode = 0;
constexpr uint32_t kCallbackObject = 2;
constexpr uint32_t kSyncSize = 12;  // bytes: object, size and opcode, new id

bool AnswersRoundTrip(int fd) {
    const uint32_t sync[] = {kDisplayObject, (kSyncSize << 16) | kSyncOpcode, kCallbackObject};
    if (send(fd, sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync))
        return false;
    pollfd reply{fd, POLLIN, 0};
    if (poll(&reply, 1, kAnswerTimeoutMs) <= 0) return false;
    char answer[kSyncSize];
    return recv(fd, answer, sizeof answer, MSG_DONTWAIT) > 0;
}

}  // namespace

std::string WaylandSocketPath() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display) return "";
    if (display[0] == '/') return display;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return "";
    return std::string(runtime) + "/" + display;
}

bool WaylandCompositorAnswers() {
    const std::string path = WaylandSocketPath();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        AnswersRoundTrip(fd);
    close(fd);
    return answers;
}
