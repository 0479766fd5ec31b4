// Programs that refuse to run as root (XScreenSaver's modules, sway, mutter's
// session): under root the tests run them as the unprivileged user nobody, in
// folders handed to that user; under another user, as that user.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

bool TestsRunAsRoot();
// The command, run as the unprivileged user when the tests run as root.
std::vector<std::string> AsUnprivilegedUser(std::vector<std::string> command);
// Hands the file or folder to that user (nothing when not root).
void HandToUnprivilegedUser(const std::filesystem::path& path);
