// Setting up and cleaning after each end-to-end test. A test leaves the display
// as it found it: its programs ended, its windows gone.
#include "SaverE2eTest.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sstream>

void SaverE2eTest::StartServer(ScreenSize size) {
    try {
        server_ = std::make_unique<XvfbServer>(size);
    } catch (const std::exception& e) {
        serverError_ = e.what();
    }
}

void SaverE2eTest::StopServer() { server_.reset(); }

void SaverE2eTest::SetUp() {
    ASSERT_TRUE(server_) << "no X server for the test: " << serverError_;
    ASSERT_TRUE(server_->IsRunning()) << "the X server of " << DisplayName() << " has died";
    x_ = std::make_unique<XSession>(DisplayName());
    launcher_ = std::make_unique<ZenuvaLauncher>(DisplayName(), wine_.get());
    // The pointer starts where a fresh server puts it, whatever the last test did.
    MovePointer(X(), Screen().width / 2, Screen().height / 2);
}

void SaverE2eTest::TearDown() {
    if (!launcher_) return;
    const std::string output = launcher_->Output();
    if (const int left = launcher_->KillAll(); left > 0 && !HasFailure())
        ADD_FAILURE() << left << " program(s) still running at the end of the test, now killed";
    if (HasFailure() && !output.empty()) std::cout << "Output of the programs:\n" << output;
    launcher_.reset();
    // The server drops a client's windows once it sees the connection close.
    const bool clean = WaitUntil([&] { return LeftoverWindows().empty(); });
    if (!clean) ADD_FAILURE() << "windows left on the display:\n" << Describe(LeftoverWindows());
    x_.reset();
}

std::vector<WindowInfo> SaverE2eTest::LeftoverWindows() const { return ListWindows(X()); }

std::optional<WindowInfo> SaverE2eTest::WaitForFullScreenWindowOf(ChildProcess& program) const {
    std::optional<WindowInfo> window;
    WaitUntil([&] {
        for (const WindowInfo& w : ListWindows(X()))
            if (IsFullScreen(w, X())) {
                window = w;
                return true;
            }
        return !program.IsRunning();
    });
    if (!window) {
        std::ostringstream ended;
        if (const auto outcome = program.Outcome())
            ended << "; the program ended with " << *outcome;
        ADD_FAILURE() << "no full-screen window was mapped" << ended.str() << "; windows:\n"
                      << Describe(ListWindows(X()));
    }
    return window;
}

std::string SaverE2eTest::SaveArtifact(const Image& image, const std::string& label) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "." + label;
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path folder = ZENUVA_E2E_ARTIFACTS;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".ppm")).string();
    return image.WritePpm(path) ? path : "(could not write " + path + ")";
}
