// Processes of a program on a test's display, found through /proc: those started
// by another program (a host or a launcher) that the test holds no handle of.
#pragma once

#include <string>

// How many processes run this binary (argument 0 exactly) with DISPLAY set to
// the display's name.
int ProgramsRunningOnDisplay(const std::string& binary, const std::string& displayName);
