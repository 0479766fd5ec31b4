// The application object over the Win32 API: the common controls, the message
// loop, and the exception box.
#include "Application.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include "Cursor.h"
#include "Form.h"
#include "Win32Application.h"
#include "Win32Form.h"
#include "Win32Window.h"
#include "Xpm.h"

namespace {

// An icon of the picture, its transparent pixels cut out by the mask.
HICON IconFromXpm(const char* const* xpm) {
    const XpmPicture picture = ReadXpm(xpm);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!colour) return nullptr;
    std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<uint32_t*>(bits));
    // One bit a pixel, rows padded to 16 bits: set where the picture is transparent.
    const int32_t rowBytes = (picture.width + 15) / 16 * 2;
    std::vector<uint8_t> maskBits(static_cast<size_t>(rowBytes) * picture.height, 0);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            if (picture.transparent[static_cast<size_t>(y) * picture.width + x])
                maskBits[static_cast<size_t>(y) * rowBytes + x / 8] |= 0x80 >> (x % 8);
    HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, maskBits.data());
    ICONINFO parts{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&parts);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

// One message as the loop handles it: keys go to their form first.
void Dispatch(MSG& message) {
    if (DeliverFormKey(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

void ProcessPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        Dispatch(message);
}

struct TApplication::Gui {};

TApplication::~TApplication() {
    // Forms and their windows go before the application.
    DestroyComponents();
    delete gui_;
    if (Application == this) Application = nullptr;
}

void TApplication::StartGui() {
    if (gui_) return;
    // The saver paints in device pixels 1:1; the dialog scales its own layout.
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    gui_ = new Gui;
}

void TApplication::SetIcon(const char* const* xpm) {
    icon_ = xpm;
    if (!ProgramIcon()) SetProgramIcon(IconFromXpm(xpm));
}

void TApplication::RunEventLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
}

void TApplication::ShowException(const std::exception& e) {
    std::cerr << "zenuva: " << e.what() << std::endl;
    if (gui_) MessageBoxW(nullptr, Widen(e.what()).c_str(), L"zenuva", MB_OK | MB_ICONERROR);
}
