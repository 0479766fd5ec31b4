// The Motif hints property, written on the toolkit's own X connection.
#include "CaptionButtons.h"

#include <xcb/xcb.h>

#include "X11Connection.h"
#include "XcbReply.h"

namespace {

// The property's layout and bits, as the Motif window manager defined them.
struct MotifHints {
    // Sent to the server as it lies in memory, so the fields must stay 32 bits wide, in this order
    // and without padding.
    uint32_t flags, functions, decorations;
    int32_t inputMode;
    uint32_t status;
};
constexpr uint32_t kHintsFunctions = 1u << 0;
constexpr uint32_t kHintsDecorations = 1u << 1;
// Bit 0 of functions and of decorations means "all" in Motif and turns the other bits into
// exceptions, so neither set uses it.
constexpr uint32_t kFunctionResize = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kFunctionMinimize = 1u << 3;
constexpr uint32_t kFunctionMaximize = 1u << 4;
constexpr uint32_t kFunctionClose = 1u << 5;
constexpr uint32_t kDecorBorder = 1u << 1;
constexpr uint32_t kDecorResizeHandle = 1u << 2;
constexpr uint32_t kDecorTitle = 1u << 3;
constexpr uint32_t kDecorMenu = 1u << 4;
constexpr uint32_t kDecorMinimize = 1u << 5;
constexpr uint32_t kDecorMaximize = 1u << 6;
constexpr const char* kPropertyName = "_MOTIF_WM_HINTS";

}  // namespace

void OfferOnlyCaptionButtons(uint32_t window, CaptionButtons buttons) {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    const xcb_atom_t property = InternAtom(c, kPropertyName);
    if (property == XCB_ATOM_NONE) return;
    // Input mode and status stay zero, and flags names only the two fields that count.
    MotifHints hints{};
    hints.flags = kHintsFunctions | kHintsDecorations;
    // With close and minimize given, functions ends as 0x2E and decorations as 0x3E.
    hints.functions = kFunctionMove | kFunctionResize;
    hints.decorations = kDecorBorder | kDecorResizeHandle | kDecorTitle;
    if (buttons.close) {
        hints.functions |= kFunctionClose;
        // Motif has no decoration bit for a close button; the window menu's bit goes with it.
        hints.decorations |= kDecorMenu;
    }
    if (buttons.minimize) {
        hints.functions |= kFunctionMinimize;
        hints.decorations |= kDecorMinimize;
    }
    if (buttons.maximize) {
        hints.functions |= kFunctionMaximize;
        hints.decorations |= kDecorMaximize;
    }
    // In format 32 the length counts 32-bit units, not bytes: 20 bytes make 5.
    constexpr uint32_t kFields = sizeof(MotifHints) / sizeof(uint32_t);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, property, 32, kFields, &hints);
    // xcb only queues the change; without the flush it could wait in the buffer.
    xcb_flush(c);
}
