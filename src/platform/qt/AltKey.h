// Telling the Alt key by the key itself, not by the symbol that the held modifiers
// pick for it: on common X keymaps Shift turns the left Alt key's symbol into
// Meta_L, yet the user still pressed Alt.
#pragma once

#include <cstdint>

class QKeyEvent;

// keycode is the X keycode of a press (0 when the press did not come from the X
// server). True for a key whose unmodified symbol is Alt_L, Alt_R or AltGr
// (ISO_Level3_Shift, the right Alt key of many layouts).
bool IsAltKey(uint32_t keycode);

// The virtual-key code of a press: Alt known by its key, every other key by the
// toolkit's key.
uint16_t VirtualKeyOf(const QKeyEvent& press);
