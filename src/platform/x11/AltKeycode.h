// Telling the Alt key by the key itself, not by the symbol that the held modifiers
// pick for it: on common X keymaps Shift turns the left Alt key's symbol into
// Meta_L, yet the user still pressed Alt.
#pragma once

#include <cstdint>

// keycode is the X keycode of a press (0 when the press did not come from the X
// server). True for a key whose unmodified symbol, in the keymap of the toolkit's
// X connection, is Alt_L, Alt_R or AltGr (ISO_Level3_Shift, the right Alt key of
// many layouts); false off X11.
bool IsAltKey(uint32_t keycode);
