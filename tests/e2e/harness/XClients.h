// The X server's own list of its clients (the X-Resource extension): how many
// connections a process holds to the display.
#pragma once

#include <sys/types.h>

#include <string>

// The connections to the display that the server knows to come from the process
// (by the peer credentials of its local socket). Throws std::runtime_error when
// the display or the extension is missing.
int ConnectionsOfProcess(const std::string& displayName, pid_t pid);
