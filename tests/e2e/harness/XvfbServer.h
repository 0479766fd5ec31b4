// A private X server for one test binary: Xvfb on a display number of its own,
// ready for connections once constructed, ended by its process id when destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ScreenSize.h"

// How the server differs from the usual one, for the tests of a program's
// fallbacks.
struct XvfbOptions {
    int depth = 24;            // bits of colour a pixel
    bool sharedMemory = true;  // offers the MIT-SHM extension
};

class XvfbServer {
  public:
    // Starts Xvfb with one screen of the given size (24-bit unless the options
    // say otherwise) and a white root window, so that any part of the screen that
    // a program leaves uncovered shows up as not black. Throws std::runtime_error
    // when it does not come up.
    explicit XvfbServer(ScreenSize size = {}, XvfbOptions options = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY and XOpenDisplay.
    const std::string& DisplayName() const { return displayName_; }
    ScreenSize Size() const { return size_; }
    bool IsRunning() { return process_->IsRunning(); }

  private:
    ScreenSize size_;
    std::string logFile_;
    std::string displayName_;
    std::unique_ptr<ChildProcess> process_;
};
