// The process's arguments and its end, the same on every platform.
#include <cstdio>
#include <cstdlib>

#include "Application.h"

std::string ParamStr(int index) {
    const auto& args = Application->Arguments();
    if (index < 0 || static_cast<size_t>(index) >= args.size()) return {};
    return args[static_cast<size_t>(index)];
}

void TerminateProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}
