// The Win32 window behind a form or control. The public headers only name
// NativeWindow and the per-control window classes; this layer defines them over
// window handles. A window's object is found from its handle, so that the
// notifications a parent window receives reach the control they are about.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "Component.h"

class NativeWindow {
  public:
    // Attaches the object to the window, which it destroys with itself.
    explicit NativeWindow(HWND handle);
    virtual ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    HWND Handle() const { return handle_; }

    // The object of one of the program's windows; null for any other window.
    static NativeWindow* Of(HWND window);

    // A WM_COMMAND notification about this control, with its code.
    virtual void Command(WORD /*code*/) {}
    // A WM_NOTIFY notification about this control; the message's result.
    virtual LRESULT Notify(const NMHDR& /*header*/) { return 0; }
    // The brush of the control's background for a WM_CTLCOLOR* message, or null
    // for the form's own.
    virtual HBRUSH Colours(HDC /*dc*/) { return nullptr; }
    // Tab has just brought the keyboard focus here.
    virtual void FocusedByTab() {}
    // The font of the window's controls; null for the system's.
    virtual HFONT Font() const { return nullptr; }

    // The place among the parent's children when Tab moves the focus, and the
    // order of creation, which breaks ties.
    int32_t tabOrder = 0;
    const uint64_t serial;

  protected:
    // Moves the object to a new window of the same role, destroying the old one.
    void Replace(HWND handle);

  private:
    HWND handle_;
};

// A child window of a system class inside the container, visible, at 0, 0 with no
// size yet, in the container's font.
HWND CreateChildWindow(const wchar_t* className, DWORD style, const NativeWindow& container,
                       const NativeWindow& fontSource);

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
std::string WindowText(HWND window);
void SetWindowTextUtf8(HWND window, const std::string& utf8);

// The program's instance: the module of the executable.
HINSTANCE Instance();

// Registers a window class of the program once; later calls only return.
void RegisterProgramClass(const wchar_t* className, WNDPROC procedure);

// The icon of the program's windows; null until the application sets one. The
// first icon set stays.
HICON ProgramIcon();
void SetProgramIcon(HICON icon);

// The modifier keys and mouse buttons held as of the message being handled.
TShiftState ShiftState();
