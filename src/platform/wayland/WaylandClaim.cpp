// The claim is flock on a file in the user's private runtime folder: the kernel
// gives it to one process at a time and takes it back when that process ends,
// however it ends, so no stale claim outlives a crash.
#include "WaylandClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "WaylandDisplay.h"

bool ClaimWaylandDisplay(const char* name) {
    const std::filesystem::path socket = WaylandSocketPath();
    if (socket.empty()) return true;
    const std::filesystem::path lock =
        socket.parent_path() / (std::string(name) + "-" + socket.filename().string() + ".lock");
    // Never through a link someone left in its place.
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A folder the program cannot write in: the start goes on unclaimed, as it
    // does where no display can be reached.
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // held while the process lives
    const bool heldByAnother = errno == EWOULDBLOCK;
    close(fd);
    return !heldByAnother;
}
