// zenuva, the XScreenSaver display module: the saver's scene drawn into a window
// the host made (XSCREENSAVER_WINDOW, --window-id, or --root). It opens no window,
// touches neither pointer nor keyboard, and ends at once on SIGTERM or SIGINT.
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "Application.h"
#include "DesktopResolution.h"
#include "ModuleOptions.h"
#include "SceneInWindow.h"
#include "Screen.h"
#include "TargetWindow.h"
#include "Zenuva1.h"

namespace {

constexpr int kFailure = 1;

// The host ends a module with SIGTERM: nothing is left to save, and everything
// the module holds (its shared segment included) goes with the process.
void EndAtOnce(int /*signal*/) { _exit(0); }

void EndOnSignals() {
    struct sigaction action {};
    action.sa_handler = EndAtOnce;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int Fail(const std::string& message) {
    std::cerr << "zenuva: " << message << "\n";
    return kFailure;
}

xcb_window_t RootOf(xcb_connection_t* c, int screenNumber) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.data->root;
}

}  // namespace

int main(int argc, char** argv) {
    EndOnSignals();
    const ModuleOptions options =
        ParseModuleOptions(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.error) return Fail(*options.error);
    const WindowChoice choice = ChooseWindow(options, std::getenv("XSCREENSAVER_WINDOW"));
    if (!choice.id) return Fail(choice.problem);

    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) return Fail("cannot connect to the X display");
    const xcb_window_t root = RootOf(connection, screenNumber);
    const xcb_window_t id = *choice.id ? *choice.id : root;
    const std::optional<TargetWindow> window = QueryWindow(connection, id);
    if (!window) return Fail("there is no window " + std::to_string(id) + " on the display");
    if (const WindowFormat format = FormatOf(connection, window->depth, window->visual);
        !format.format)
        return Fail("cannot draw into a window with " + format.problem);

    // The scene runs on the toolkit without a display of its own: the module
    // talks to the X server only through its own connection, into that window.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TApplication application(argc, argv);
    // The scene at the desktop's scale, as the saver draws it full screen.
    const int32_t scale = DesktopScaleOf(connection, root);
    Screen->SetSize(window->width / scale, window->height / scale);
    TForm1::SettingsOverride = [&](SettingsFields& fields) {
        ApplySettings(options.settings, fields);
    };
    try {
        Application->CreateForm(Form1);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    SceneInWindow scene(connection, *window, scale, *Form1);
    return QCoreApplication::exec();
}
