// XTest fake input. A keysym is turned into the keycode that the server's
// current keyboard map gives it.
#include "XInput.h"

#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <string>

namespace {

// Keys and buttons go through two private helpers that queue one fake event on the test's
// connection and then sync. The sync covers the server alone: the program under test may still
// have the event waiting in its own queue. The grab queries ask the server for a grab themselves
// and read its refusal as the answer. No state is kept here, so a press without its release leaves
// the key or button down.
KeyCode CodeOf(const XSession& x, KeySym key) {
    const KeyCode code = XKeysymToKeycode(x.Get(), key);
    // A keycode carries no modifier: XK_A and XK_a give the same key, and a capital needs Shift
    // pressed separately.
    if (code == 0) {
        const char* name = XKeysymToString(key);
        throw std::runtime_error(std::string("no key for keysym ") + (name ? name : "?"));
    }
    return code;
}

void SendKey(const XSession& x, KeySym key, bool press) {
    XTestFakeKeyEvent(x.Get(), CodeOf(x, key), press ? True : False, CurrentTime);
    x.Sync();
}

void SendButton(const XSession& x, unsigned int button, bool press) {
    XTestFakeButtonEvent(x.Get(), button, press ? True : False, CurrentTime);
    x.Sync();
}

}  // namespace

void PressKey(const XSession& x, KeySym key) { SendKey(x, key, true); }
void ReleaseKey(const XSession& x, KeySym key) { SendKey(x, key, false); }

void TapKey(const XSession& x, KeySym key) {
    PressKey(x, key);
    ReleaseKey(x, key);
}

void MovePointer(const XSession& x, int screenX, int screenY) {
    XTestFakeMotionEvent(x.Get(), DefaultScreen(x.Get()), screenX, screenY, CurrentTime);
    x.Sync();
}

std::pair<int, int> PointerPosition(const XSession& x) {
    Window root = None, child = None;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(x.Get(), x.Root(), &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons);
    return {rootX, rootY};
}

void PressButton(const XSession& x, unsigned int button) { SendButton(x, button, true); }
void ReleaseButton(const XSession& x, unsigned int button) { SendButton(x, button, false); }

void ClickButton(const XSession& x, unsigned int button) {
    PressButton(x, button);
    ReleaseButton(x, button);
}

bool PointerIsGrabbed(const XSession& x) {
    // A grab that this same connection already held would be granted again and then dropped below,
    // with false as the answer.
    const int status = XGrabPointer(x.Get(), x.Root(), False, 0, GrabModeAsync, GrabModeAsync, None,
                                    None, CurrentTime);
    if (status == GrabSuccess) XUngrabPointer(x.Get(), CurrentTime);
    x.Sync();
    // Other refusals, such as GrabFrozen, count as not grabbed.
    return status == AlreadyGrabbed;
}

bool KeyboardIsGrabbed(const XSession& x) {
    const int status =
        XGrabKeyboard(x.Get(), x.Root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess) XUngrabKeyboard(x.Get(), CurrentTime);
    x.Sync();
    return status == AlreadyGrabbed;
}
