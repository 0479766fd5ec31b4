// Naming a widget's native window class for other programs to find.
#pragma once

class QWidget;

// Gives the widget's native window the class name: on X11 the class half of its
// WM_CLASS property. The widget keeps the class while hidden.
void SetNativeWindowClass(QWidget& window, const char* className);
