// zenuva-xscreensaver, installed with the program: adds Zenuva's display module to
// the user's own XScreenSaver list (~/.xscreensaver), or takes it out again. The
// package itself touches no file of XScreenSaver's.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "ListCommand.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: zenuva-xscreensaver add|remove\n"
    "  add     adds Zenuva to the display modules in your ~/.xscreensaver, for\n"
    "          xscreensaver-settings to offer and XScreenSaver to run\n"
    "  remove  takes it out again\n";

// The folder where XScreenSaver looks for its display modules first: a module
// there is named by its file name alone, as XScreenSaver's own are.
constexpr std::string_view kXScreenSaverModuleFolder = "/usr/libexec/xscreensaver";
constexpr std::string_view kModuleOptions = " --root";

int Fail(const std::string& message) {
    std::cerr << "zenuva-xscreensaver: " << message << "\n";
    return kListFailed;
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

// XScreenSaver runs the entry through the shell: a path that the shell would split
// or read otherwise is refused rather than quoted.
bool IsPlainPath(const std::string& path) {
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
                           c == '+';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string action = argc == 2 ? argv[1] : "";
    if (action == "--help" || action == "-h") {
        std::cout << kUsage;
        return kListDone;
    }
    if (action != "add" && action != "remove") {
        std::cerr << kUsage;
        return kListMisused;
    }
    const fs::path home = HomeFolder();
    if (home.empty()) return Fail("cannot find your home folder");
    const fs::path file = home / ".xscreensaver";

    std::string command;
    if (action == "add") {
        // The module is installed beside this command, at the same place relative
        // to it in the build tree as under the install prefix.
        std::error_code error;
        const fs::path self = fs::read_symlink("/proc/self/exe", error);
        if (error) return Fail("cannot find where it is installed: " + error.message());
        const fs::path module =
            (self.parent_path() / ZENUVA_MODULE_FROM_COMMAND / "zenuva").lexically_normal();
        if (!fs::is_regular_file(module, error)) {
            return Fail("the display module is missing: there is no " + module.string());
        }
        if (!IsPlainPath(module.string())) {
            return Fail("the display module's path " + module.string() +
                        " holds characters XScreenSaver's command line would misread");
        }
        command = (module.parent_path() == kXScreenSaverModuleFolder ? module.filename() : module)
                      .string() +
                  std::string(kModuleOptions);
    }
    return RunListCommand(action == "add" ? ListAction::Add : ListAction::Remove, file, command,
                          std::cout, std::cerr);
}
