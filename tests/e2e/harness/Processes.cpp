// The search through /proc: each process's command line and environment.
#include "Processes.h"

#include <filesystem>
#include <fstream>

namespace {

// Finds a program's processes on one display by reading /proc. ProgramsRunningOnDisplay keeps
// processes whose argument 0 equals the binary, then passes their DISPLAY value to NamesDisplay.
// For ":1" that accepts ":1" and ":1.0" but not ":10", since only a dot and digits may follow.
bool NamesDisplay(const std::string& value, const std::string& displayName) {
    return value == displayName ||
           (value.starts_with(displayName + ".") &&
            value.find_first_not_of("0123456789", displayName.size() + 1) == std::string::npos);
}

}  // namespace

std::vector<pid_t> ProgramsRunningOnDisplay(const std::string& binary,
                                            const std::string& displayName) {
    constexpr std::string_view kDisplayVariable = "DISPLAY=";
    std::vector<pid_t> processes;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // An entry whose cmdline cannot be opened leaves `command` empty, so it is passed over
        // like another program.
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string command;
        std::getline(cmdline, command, '\0');
        if (command != binary) continue;
        std::ifstream environ(entry.path() / "environ");
        for (std::string variable; std::getline(environ, variable, '\0');)
            if (variable.starts_with(kDisplayVariable) &&
                NamesDisplay(variable.substr(kDisplayVariable.size()), displayName))
                processes.push_back(std::stoi(entry.path().filename().string()));
    }
    return processes;
}
