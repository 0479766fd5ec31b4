// Looks at the session in the launcher's order of preference and opens the first
// way of watching idleness it offers; a way is looked for only when those before
// it are missing, so that no X server is started on demand under a Wayland
// desktop that serves the launcher itself.
#pragma once

#include <memory>

#include "IdleWatcher.h"
#include "WatcherChoice.h"

struct OpenedWatcher {
    WatcherKind kind = WatcherKind::None;
    std::unique_ptr<IdleWatcher> watcher;  // null for None
};

OpenedWatcher OpenWatcher();
