// The platform choice: Qt itself prefers Wayland when WAYLAND_DISPLAY is set, but
// aborts when the platform it picks cannot reach its display. The program looks
// first, so that a session with a compositor and no X server runs natively, and a
// start with no display at all fails with a message instead of an abort.
#include "DisplayPlatform.h"

#include <QGuiApplication>

#include "Exception.h"
#include "WaylandDisplay.h"
#include "X11Display.h"

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";

[[noreturn]] void NoDisplay(bool wayland) {
    throw Exception(wayland ? "Cannot connect to the Wayland display"
                            : "Cannot connect to the X display");
}

}  // namespace

void ChooseDisplayPlatform() {
    const QByteArray forced = qgetenv(kPlatformVariable);
    if (!forced.isEmpty()) {
        // The user's choice stands; only the two desktop platforms are checked.
        if (forced.startsWith("xcb") && !XServerAnswers()) NoDisplay(false);
        if (forced.startsWith("wayland") && !WaylandCompositorAnswers()) NoDisplay(true);
        return;
    }
    const bool wayland = WaylandCompositorAnswers();
    const bool x = XServerAnswers();
    // Wayland first; X as the fallback where XWayland runs beside it, should Qt's
    // Wayland plugin be missing.
    if (wayland)
        qputenv(kPlatformVariable, x ? "wayland;xcb" : "wayland");
    else if (x)
        qputenv(kPlatformVariable, "xcb");
    else
        NoDisplay(!WaylandSocketPath().empty());
}

bool OnWayland() {
    return qGuiApp && QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool OnX11() { return qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb"); }
