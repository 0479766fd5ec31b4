// Forms as top-level windows of the program's own window classes. Keys are
// taken from the message loop before they are dispatched, so that the form's
// handler sees them first (key preview) and a lone Tab moves the focus without
// reaching any handler, as dialog navigation does.
#include "Form.h"

#include <optional>

#include "Application.h"
#include "Fonts.h"
#include "ScreenResolution.h"
#include "Win32Form.h"
#include "Win32Screen.h"
#include "Win32Window.h"

namespace {

constexpr const wchar_t* kFormClass = L"ZenuvaForm";

DWORD StyleOf(TBorderStyle border, TBorderIcons icons) {
    if (border == bsNone) return WS_POPUP;
    DWORD style = WS_CAPTION;
    if (border == bsSizeable) style |= WS_THICKFRAME;
    if (icons & biSystemMenu) style |= WS_SYSMENU;
    if (icons & biMinimize) style |= WS_MINIMIZEBOX;
    if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
    return style;
}

// The style bits that say where the window stands rather than how it looks.
constexpr DWORD kStateStyles = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;

HWND CreateFormWindow(const wchar_t* className, DWORD style, const RECT& place,
                      const std::wstring& caption);

}  // namespace

class FormWindow final : public NativeWindow {
  public:
    explicit FormWindow(TForm& form)
        : NativeWindow(CreateFormWindow(kFormClass, StyleOf(bsSizeable, biSystemMenu),
                                        {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, L"")),
          form(form) {}
    ~FormWindow() override {
        if (brush) DeleteObject(brush);
        if (font) DeleteObject(font);
    }

    HFONT Font() const override { return font; }

    // The same window again under another class, with its place, look and children.
    void Recreate(const wchar_t* className) {
        HWND old = Handle();
        RECT place;
        GetWindowRect(old, &place);
        std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(old)) + 1, L'\0');
        caption.resize(static_cast<size_t>(
            GetWindowTextW(old, caption.data(), static_cast<int>(caption.size()))));
        HWND renewed = CreateFormWindow(
            className, static_cast<DWORD>(GetWindowLongPtrW(old, GWL_STYLE)), place, caption);
        SetWindowLongPtrW(renewed, GWL_EXSTYLE, GetWindowLongPtrW(old, GWL_EXSTYLE));
        while (HWND child = GetWindow(old, GW_CHILD))
            SetParent(child, renewed);
        Replace(renewed);
    }

    // The outer size that gives the client area its size in the current frame.
    void ApplyClientSize() {
        HWND window = Handle();
        RECT outer{0, 0, clientSize->cx, clientSize->cy};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    TForm& form;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF colour = 0;
    std::optional<SIZE> clientSize;  // in screen pixels, once set
    HWND lastFocus = nullptr;        // the child that had the focus when the form went inactive
};

namespace {

HWND CreateFormWindow(const wchar_t* className, DWORD style, const RECT& place,
                      const std::wstring& caption) {
    RegisterProgramClass(className, &FormWindow::Procedure);
    const bool defaultPlace = place.left == CW_USEDEFAULT;
    HWND window =
        CreateWindowExW(0, className, caption.c_str(), style & ~WS_VISIBLE, place.left, place.top,
                        defaultPlace ? CW_USEDEFAULT : place.right - place.left,
                        defaultPlace ? CW_USEDEFAULT : place.bottom - place.top, nullptr, nullptr,
                        Instance(), nullptr);
    if (HICON icon = ProgramIcon())
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    return window;
}

// Tab and Shift+Tab: the next or previous control that takes the focus.
void MoveFocus(HWND form, bool backwards) {
    HWND focus = GetFocus();
    if (focus && !IsChild(form, focus)) focus = nullptr;
    HWND next = GetNextDlgTabItem(form, focus, backwards);
    if (!next || next == focus) return;
    SetFocus(next);
    if (NativeWindow* control = NativeWindow::Of(next)) control->FocusedByTab();
}

BOOL CALLBACK SetChildFont(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

TMouseButton ButtonOf(UINT message) {
    switch (message) {
        case WM_RBUTTONDOWN: return mbRight;
        case WM_MBUTTONDOWN: return mbMiddle;
        default: return mbLeft;
    }
}

}  // namespace

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<FormWindow*>(NativeWindow::Of(window));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    TForm& form = self->form;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, self->brush);
            return 1;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            if (NativeWindow* control = NativeWindow::Of(reinterpret_cast<HWND>(lParam)))
                if (HBRUSH own = control->Colours(dc)) return reinterpret_cast<LRESULT>(own);
            SetBkColor(dc, self->colour);
            return reinterpret_cast<LRESULT>(self->brush);
        }
        case WM_COMMAND:
            if (NativeWindow* control = NativeWindow::Of(reinterpret_cast<HWND>(lParam)))
                control->Command(HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (NativeWindow* control = NativeWindow::Of(header->hwndFrom))
                return control->Notify(*header);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (form.OnMouseDown)
                form.OnMouseDown(&form, ButtonOf(message), ShiftState(),
                                 static_cast<int16_t>(LOWORD(lParam)),
                                 static_cast<int16_t>(HIWORD(lParam)));
            return 0;
        case WM_ACTIVATE:
            // A plain window does not keep its focused control across activations.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                self->lastFocus = focus && IsChild(window, focus) ? focus : nullptr;
            } else if (self->lastFocus && IsChild(window, self->lastFocus)) {
                SetFocus(self->lastFocus);
            } else {
                SetFocus(window);
            }
            return 0;
        case WM_SYSCOMMAND:
            // Alt is a key of the program's own, not the way into the window menu.
            if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
            break;
        case WM_CLOSE: {
            bool canClose = true;
            if (form.OnCloseQuery) form.OnCloseQuery(&form, canClose);
            if (!canClose) return 0;
            ShowWindow(window, SW_HIDE);
            if (Application && Application->MainForm() == &form) PostQuitMessage(0);
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool DeliverFormKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    auto* window = dynamic_cast<FormWindow*>(NativeWindow::Of(root));
    if (!window) return false;
    TForm& form = window->form;
    const TShiftState shift = ShiftState();
    auto key = static_cast<uint16_t>(message.wParam);
    // A Tab with neither Alt nor Ctrl belongs to focus navigation.
    if (key == VK_TAB && !(shift & (ssAlt | ssCtrl))) {
        MoveFocus(root, (shift & ssShift) != 0);
        return true;
    }
    if ((message.hwnd == root || form.KeyPreview()) && form.OnKeyDown)
        form.OnKeyDown(&form, key, shift);
    return false;
}

struct TForm::Impl {
    explicit Impl(TForm& form) : window(form) {}
    FormWindow window;
};

TForm::TForm(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>(*this)) {
    SetColor(color_);
}

TForm::~TForm() {
    // The controls' windows live inside the form's window: they go first.
    DestroyComponents();
}

NativeWindow& TForm::Window() const { return d->window; }

void TForm::SetCaption(const std::string& caption) {
    SetWindowTextUtf8(d->window.Handle(), caption);
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    HWND window = d->window.Handle();
    const auto old = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD style = (old & kStateStyles) | StyleOf(borderStyle_, borderIcons_);
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowPos(window, formStyle_ == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The frame changed: the client area keeps its size.
    if (d->window.clientSize) d->window.ApplyClientSize();
}

void TForm::SetPosition(int32_t left, int32_t top) {
    SetWindowPos(d->window.Handle(), nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetClientSize(int32_t width, int32_t height) {
    d->window.clientSize = SIZE{ScaleToScreen(width), ScaleToScreen(height)};
    d->window.ApplyClientSize();
}

void TForm::SetFont(const std::string& name, int32_t pixelHeight) {
    FormWindow& window = d->window;
    if (window.font) DeleteObject(window.font);
    window.font = CreateUiFont(name, ScaleToScreen(pixelHeight));
    EnumChildWindows(window.Handle(), &SetChildFont, reinterpret_cast<LPARAM>(window.font));
}

void TForm::SetColor(TColor colour) {
    color_ = colour;
    FormWindow& window = d->window;
    if (window.brush) DeleteObject(window.brush);
    // TColor has the layout of the system's COLORREF.
    window.colour = colour;
    window.brush = CreateSolidBrush(colour);
    InvalidateRect(window.Handle(), nullptr, TRUE);
}

void TForm::SetVisible(bool visible) {
    if (visible) {
        Show();
        return;
    }
    HWND window = d->window.Handle();
    const bool wasActive = GetActiveWindow() == window;
    ShowWindow(window, SW_HIDE);
    // Hand the keyboard to the main form, as the desktop would on any system.
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (wasActive && main && main != this && main->Visible()) main->SetFocus();
}

bool TForm::Visible() const { return IsWindowVisible(d->window.Handle()) != FALSE; }

void TForm::Show() {
    ApplyWindowState();
    SetFocus();
}

void TForm::ApplyWindowState() {
    HWND window = d->window.Handle();
    switch (windowState_) {
        case wsMinimized: ShowWindow(window, SW_SHOWMINIMIZED); break;
        case wsMaximized:
            if (borderStyle_ == bsNone) {
                // Borderless and maximised: the whole primary screen, task bar included.
                SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                             GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER | SWP_SHOWWINDOW);
            } else {
                ShowWindow(window, SW_SHOWMAXIMIZED);
            }
            break;
        case wsNormal: ShowWindow(window, SW_SHOW); break;
    }
}

void TForm::ReportMouseMoveAt(int32_t screenX, int32_t screenY) {
    if (!OnMouseMove) return;
    POINT at{screenX, screenY};
    ScreenToClient(d->window.Handle(), &at);
    // In the scene's pixels, which the desktop's scale enlarges.
    const int32_t scale = DesktopScale();
    OnMouseMove(this, 0, ScenePixelOf(at.x, scale), ScenePixelOf(at.y, scale));
}

void TForm::Close() { SendMessageW(d->window.Handle(), WM_CLOSE, 0, 0); }

void TForm::SetFocus() {
    HWND window = d->window.Handle();
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

void TForm::SetWindowClassName(const char* className) {
    windowClassName_ = className;
    d->window.Recreate(Widen(windowClassName_).c_str());
    // A new window starts outside the topmost band whatever its extended style says.
    ApplyWindowFlags();
}
