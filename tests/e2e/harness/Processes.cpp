// The search through /proc: each process's command line and environment.
#include "Processes.h"

#include <filesystem>
#include <fstream>

int ProgramsRunningOnDisplay(const std::string& binary, const std::string& displayName) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string command;
        std::getline(cmdline, command, '\0');
        if (command != binary) continue;
        std::ifstream environ(entry.path() / "environ");
        for (std::string variable; std::getline(environ, variable, '\0');)
            if (variable == "DISPLAY=" + displayName) ++count;
    }
    return count;
}
