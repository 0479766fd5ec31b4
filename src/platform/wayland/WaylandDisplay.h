// The Wayland display the environment names: where the compositor's socket is,
// and whether a compositor answers there.
#pragma once

#include <string>

// The socket's path: WAYLAND_DISPLAY itself when it is absolute, else that name
// under XDG_RUNTIME_DIR. Empty when WAYLAND_DISPLAY is not set (no Wayland
// session) or a relative name has no runtime folder to live in.
std::string WaylandSocketPath();

// True when a compositor accepts a connection on the socket and answers a round
// trip on it within a second.
bool WaylandCompositorAnswers();

// True when the compositor lists a global of this interface
// ("zxdg_decoration_manager_v1", say).
bool WaylandCompositorOffers(const std::string& interfaceName);
