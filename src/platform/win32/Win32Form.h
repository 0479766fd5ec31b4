// The Win32 side of a form that the message loop uses: the form's own handling
// of keys, before a message is dispatched.
#pragma once

#include <windows.h>

// Offers a key message from the message loop to the form it was typed into:
// the form's key handler sees it, and a lone Tab moves the focus. True when the
// message was consumed and must not be dispatched.
bool DeliverFormKey(const MSG& message);
