// A home folder for programs that refuse to run as root (the XScreenSaver
// daemon, a Wayland compositor): under root the tests run them as the
// unprivileged user nobody, in a temporary home that user owns; under any other
// user, as that user.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"

class UserHome {
  public:
    // Makes <tmp>/<prefix>-XXXXXX/home with a config folder in it.
    explicit UserHome(const std::string& prefix = "zenuva-home");
    // Removes the whole temporary folder.
    ~UserHome();
    UserHome(const UserHome&) = delete;
    UserHome& operator=(const UserHome&) = delete;

    const std::filesystem::path& Path() const { return home_; }
    // HOME and XDG_CONFIG_HOME of the user's programs.
    std::map<std::string, std::string> Environment() const;
    // Makes a folder beside the home that only the user may enter, as
    // XDG_RUNTIME_DIR must be.
    std::filesystem::path MakePrivateFolder(const std::string& name) const;
    // Hands a file or folder the test made to the user.
    static void HandToUser(const std::filesystem::path& path);

    // The command, run as the user.
    static std::vector<std::string> AsUser(std::vector<std::string> command);
    // A program run as the user in one of the tests' desktop sessions: the
    // session's environment with `extra` on top, and nothing of the test's own
    // desktop (its display, the toolkit's platform and scaling) unless given;
    // stdout and stderr to the file.
    static ChildOptions SessionProgram(const std::vector<std::string>& command,
                                       std::map<std::string, std::string> environment,
                                       const std::map<std::string, std::string>& extra,
                                       const std::string& outputFile);

  private:
    std::filesystem::path folder_;
    std::filesystem::path home_;
};
