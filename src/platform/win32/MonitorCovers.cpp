// The monitors beside the primary one: a black topmost popup window on each, that
// never takes the focus. The pointer is hidden over it as over the form, since the
// cursor's display count belongs to the program's thread. A pointer movement over
// a cover reaches the form in the form's coordinates, in the scene's pixels. The covers show and
// hide with the form, and are made again when the monitors change.
#include "MonitorCovers.h"

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "Form.h"
#include "Win32Window.h"

namespace {

constexpr const wchar_t* kCoverClass = L"ZenuvaCover";
constexpr UINT_PTR kCoverSubclassId = 1;

TForm* coveredForm = nullptr;
std::vector<HWND> covers;

HWND FormHandle() { return coveredForm->Window().Handle(); }

LRESULT CALLBACK CoverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client,
                     static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            return 1;
        }
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_MOUSEMOVE:
            if (coveredForm) {
                POINT at{static_cast<int16_t>(LOWORD(lParam)),
                         static_cast<int16_t>(HIWORD(lParam))};
                ClientToScreen(window, &at);
                coveredForm->ReportMouseMoveAt(at.x, at.y);
            }
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

BOOL CALLBACK AddCover(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
    const RECT& r = info.rcMonitor;
    HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kCoverClass,
                                 L"", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 nullptr, nullptr, Instance(), nullptr);
    if (cover) covers.push_back(cover);
    return TRUE;
}

void ShowCovers(bool shown) {
    for (HWND cover : covers)
        ShowWindow(cover, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void RemakeCovers() {
    for (HWND cover : covers)
        DestroyWindow(cover);
    covers.clear();
    EnumDisplayMonitors(nullptr, nullptr, &AddCover, 0);
    ShowCovers(IsWindowVisible(FormHandle()) != FALSE);
}

// Watches the form's window: its showing and hiding, the monitors changing, and
// its end.
LRESULT CALLBACK FormWatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    switch (message) {
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (pos->flags & SWP_SHOWWINDOW) ShowCovers(true);
            if (pos->flags & SWP_HIDEWINDOW) ShowCovers(false);
            break;
        }
        case WM_DISPLAYCHANGE: RemakeCovers(); break;
        case WM_NCDESTROY:
            for (HWND cover : covers)
                DestroyWindow(cover);
            covers.clear();
            coveredForm = nullptr;
            RemoveWindowSubclass(window, &FormWatch, kCoverSubclassId);
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void CoverOtherMonitors(TForm& form) {
    RegisterProgramClass(kCoverClass, &CoverProcedure);
    coveredForm = &form;
    SetWindowSubclass(FormHandle(), &FormWatch, kCoverSubclassId, 0);
    RemakeCovers();
}
