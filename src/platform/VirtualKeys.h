// Key codes as the program's key handlers expect them: the Windows virtual-key
// codes, mapped from the toolkit's keys in one table.
#pragma once

#include <cstdint>

#ifdef _WIN32
// The system's own codes.
#include <windows.h>
#else
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;  // Alt
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F10 = 0x79;
#endif

// Given to keys that have no code of their own: still a key press, never Alt.
constexpr uint16_t VK_UNKNOWN = 0xFF;

#ifndef _WIN32
// qtKey is a Qt::Key value.
uint16_t VirtualKeyFromQtKey(int qtKey);
#endif
