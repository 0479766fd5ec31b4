// setpriv from util-linux changes the user for one command.
#include "UnprivilegedUser.h"

#include <unistd.h>

#include <stdexcept>

namespace {
constexpr uid_t kNobody = 65534;
}

bool TestsRunAsRoot() { return geteuid() == 0; }

std::vector<std::string> AsUnprivilegedUser(std::vector<std::string> command) {
    if (!TestsRunAsRoot()) return command;
    // setpriv takes its own options first and then runs what follows, so {"sway"} becomes
    // {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sway"}.
    std::vector<std::string> prefixed = {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobody),
                                         "--regid=" + std::to_string(kNobody), "--clear-groups"};
    prefixed.insert(prefixed.end(), command.begin(), command.end());
    return prefixed;
}

void HandToUnprivilegedUser(const std::filesystem::path& path) {
    // Under another user chown is not tried at all. The change covers this one path, not what a
    // folder holds.
    if (TestsRunAsRoot() && chown(path.c_str(), kNobody, kNobody) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to nobody");
}
