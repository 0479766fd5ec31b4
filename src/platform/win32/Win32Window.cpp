// Window handles bound to their objects, and UTF-8 text on the wide-character API.
#include "Win32Window.h"

namespace {
uint64_t nextSerial = 0;
HICON programIcon = nullptr;
}  // namespace

// A null handle gives an object without a window: the call below then fails and binds nothing.
NativeWindow::NativeWindow(HWND handle) : serial(nextSerial++), handle_(handle) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// The binding is cleared first because DestroyWindow sends messages to the window procedure before
// it returns, and Of must not hand out an object whose derived part is already gone.
NativeWindow::~NativeWindow() {
    if (!handle_) return;
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
}

NativeWindow* NativeWindow::Of(HWND window) {
    // Only the program's own windows carry its objects.
    DWORD process = 0;
    // Another process's window may hold any value in its user data, which must not be read as a
    // pointer here. An own window without an object gives null too.
    if (!window || !GetWindowThreadProcessId(window, &process) || process != GetCurrentProcessId())
        return nullptr;
    return reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The caller makes the new window beforehand. The object keeps its tabOrder and serial, so its
// place in the tab order survives the change.
void NativeWindow::Replace(HWND handle) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
    handle_ = handle;
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HWND CreateChildWindow(const wchar_t* className, DWORD style, const NativeWindow& container,
                       const NativeWindow& fontSource) {
    HWND window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                  container.Handle(), nullptr, Instance(), nullptr);
    if (HFONT font = fontSource.Font())
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return window;
}

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The first call only measures. With the size passed explicitly no terminator is counted: the
    // two bytes of "é" give a length of 1. An empty string returned above, since the call rejects
    // a size of 0.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

// Measures and then converts, as Widen does; here a single "é" gives a length of 2.
std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                        nullptr, nullptr);
    return utf8;
}

std::string WindowText(HWND window) {
    // One more for the terminator that GetWindowTextW writes but leaves out of its result: a text
    // of 5 gets a buffer of 6 and is cut back to 5.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void SetWindowTextUtf8(HWND window, const std::string& utf8) {
    SetWindowTextW(window, Widen(utf8).c_str());
}

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

HICON ProgramIcon() { return programIcon; }

// Classes take the icon when they are registered, so it has to be set before the first
// RegisterProgramClass call to appear on their windows.
void SetProgramIcon(HICON icon) {
    if (!programIcon) programIcon = icon;
}

void RegisterProgramClass(const wchar_t* className, WNDPROC procedure) {
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    // A name already registered keeps its first procedure and icon; the arguments of a later call
    // are ignored.
    if (GetClassInfoExW(Instance(), className, &known)) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hIcon = ProgramIcon();
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

// GetKeyState sets the high bit of its signed 16-bit result while a key is down, hence the tests
// for a negative value.
TShiftState ShiftState() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_LBUTTON) < 0) shift |= ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) shift |= ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) shift |= ssMiddle;
    return shift;
}
