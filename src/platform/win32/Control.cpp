// A control's window placed by the system, and the tab order: the keyboard's
// navigation follows the order of the parent's child windows, so each parent's
// children are restacked by their tab order.
#include "Control.h"

#include <algorithm>
#include <vector>

#include "Win32Window.h"

namespace {

void ApplyTabOrder(HWND parent) {
    std::vector<NativeWindow*> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (NativeWindow* window = NativeWindow::Of(child)) children.push_back(window);
    std::sort(children.begin(), children.end(), [](NativeWindow* a, NativeWindow* b) {
        return a->tabOrder != b->tabOrder ? a->tabOrder < b->tabOrder : a->serial < b->serial;
    });
    HWND previous = HWND_TOP;
    for (NativeWindow* window : children) {
        SetWindowPos(window->Handle(), previous, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = window->Handle();
    }
}

}  // namespace

TControl::TControl(const TControlParent& parent, NativeWindow* window)
    : TComponent(parent.Owner()), form_(parent.Form()), window_(window) {
    window_->tabOrder = tabOrder_;
}

TControl::~TControl() {
    // Controls inside this one live in its window: they go first.
    DestroyComponents();
    delete window_;
}

void TControl::PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
    SetWindowPos(window_->Handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetTabOrder(int32_t order) {
    tabOrder_ = order;
    window_->tabOrder = order;
    ApplyTabOrder(GetParent(window_->Handle()));
}
