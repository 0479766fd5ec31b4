// The virtual-key code of a key press, with the Alt key told by the key itself
// (AltKeycode.h): whichever modifiers are held, a press of Alt is VK_MENU.
#pragma once

#include <cstdint>

class QKeyEvent;

// The virtual-key code of a press: Alt known by its key, every other key by the
// toolkit's key.
uint16_t VirtualKeyOf(const QKeyEvent& press);
