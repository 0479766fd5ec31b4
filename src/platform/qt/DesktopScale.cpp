// The scale from Xft.dpi as the X11 layer keeps it up to date: the toolkit reads
// it only at its start.
#include "DesktopScale.h"

#include <QGuiApplication>

#include "DisplayPlatform.h"
#include "Screen.h"
#include "ToolkitDesktopScale.h"

int32_t DesktopScale() {
    if (!qGuiApp || !OnX11() || Screen->SizeSet()) return 1;
    return ToolkitDesktopScale();
}
