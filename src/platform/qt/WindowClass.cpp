// Window classes on Linux: each form's class kept on its widget, where the
// program finds its own windows whatever the display, and on X11 written into
// the window's WM_CLASS and searched for among every program's windows.
#include "WindowClass.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "DisplayPlatform.h"
#include "NativeWindowClass.h"
#include "WmClass.h"

namespace {

constexpr const char* kClassProperty = "zenuvaWindowClass";

HWND FindAmongOwnWindows(const char* className) {
    if (!qApp) return 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->property(kClassProperty).toString() == QLatin1String(className))
            return static_cast<HWND>(w->winId() ? w->winId() : reinterpret_cast<uintptr_t>(w));
    return 0;
}

}  // namespace

void SetNativeWindowClass(QWidget& window, const char* className) {
    window.setProperty(kClassProperty, QString::fromLatin1(className));
    const WId id = window.winId();  // creates the native window, still unmapped
    SetWmClass(static_cast<uint32_t>(id), QCoreApplication::applicationName().toStdString(),
               className);
}

HWND FindWindowA(const char* className, const char* /*windowName*/) {
    // Before the toolkit is up, the X display is searched all the same.
    if (OnX11() || (!qApp && std::getenv("DISPLAY"))) return FindWindowOfClass(className);
    return FindAmongOwnWindows(className);
}
