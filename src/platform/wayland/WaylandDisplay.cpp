// Looks for the compositor as a client would: connects to its socket and asks for
// one round trip (wl_display.sync), or for its registry's globals, then closes
// the connection. A compositor that is dying may still let a connection in
// without ever answering it.
#include "WaylandDisplay.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// wl_display.get_registry with the registry as the first client id, then a sync
// whose callback is the second: the compositor names every global, then answers.
constexpr uint32_t kGetRegistryOpcode = 1;
constexpr uint32_t kRegistryObject = 2;
constexpr uint32_t kRegistryCallbackObject = 3;
constexpr uint32_t kGlobalOpcode = 0;  // wl_registry.global: name, interface, version
constexpr uint32_t kHeaderSize = 8;

// The interfaces of the compositor's globals, as its registry lists them; empty
// when it does not answer within the timeout.
std::vector<std::string> GlobalInterfaces(int fd) {
    const uint32_t request[] = {
        kDisplayObject, (kSyncSize << 16) | kGetRegistryOpcode, kRegistryObject,
        kDisplayObject, (kSyncSize << 16) | kSyncOpcode,        kRegistryCallbackObject};
    if (send(fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request))
        return {};
    std::vector<std::string> interfaces;
    std::vector<char> pending;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kAnswerTimeoutMs) <= 0) return {};
        char block[4096];
        const ssize_t got = recv(fd, block, sizeof block, 0);
        if (got <= 0) return {};
        pending.insert(pending.end(), block, block + got);
        // Each event: its object, its size and opcode, then its arguments.
        size_t at = 0;
        while (pending.size() - at >= kHeaderSize) {
            uint32_t header[2];
            std::memcpy(header, pending.data() + at, sizeof header);
            const uint32_t size = header[1] >> 16, opcode = header[1] & 0xffff;
            if (size < kHeaderSize || pending.size() - at < size) break;
            if (header[0] == kRegistryCallbackObject) return interfaces;
            if (header[0] == kRegistryObject && opcode == kGlobalOpcode &&
                size >= kHeaderSize + 8) {
                uint32_t length = 0;  // of the interface's name, with its NUL
                std::memcpy(&length, pending.data() + at + kHeaderSize + 4, sizeof length);
                if (length > 0 && kHeaderSize + 8 + length <= size)
                    interfaces.emplace_back(pending.data() + at + kHeaderSize + 8, length - 1);
            }
            at += size;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
    }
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

namespace {

// A connection to the compositor's socket, or -1.
int Connect() {
    const std::string path = WaylandSocketPath();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

}  // namespace

bool WaylandCompositorAnswers() {
    const int fd = Connect();
    if (fd < 0) return false;
    const bool answers = AnswersRoundTrip(fd);
    close(fd);
    return answers;
}

bool WaylandCompositorOffers(const std::string& interfaceName) {
    const int fd = Connect();
    if (fd < 0) return false;
    const std::vector<std::string> globals = GlobalInterfaces(fd);
    close(fd);
    return std::find(globals.begin(), globals.end(), interfaceName) != globals.end();
}
