// Processes of a program on a test's display, found through /proc: those started
// by another program (a host or a launcher) that the test holds no handle of.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The processes that run this binary (argument 0 exactly) with DISPLAY naming the
// display, with or without a screen number (":1" or ":1.0": XScreenSaver hands
// its modules the latter).
std::vector<pid_t> ProgramsRunningOnDisplay(const std::string& binary,
                                            const std::string& displayName);
