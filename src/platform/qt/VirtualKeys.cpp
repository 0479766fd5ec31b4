// Windows virtual-key codes for the toolkit's keys: one table for the named
// keys, letters, digits and function keys by their own codes.
#include "VirtualKeys.h"

#include <Qt>
#include <array>
#include <utility>

namespace {
// Keys whose code is not simply their letter, digit or function-key number.
constexpr std::array<std::pair<int, uint16_t>, 42> kNamedKeys{{
    {Qt::Key_Backspace, 0x08},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, 0x0C},       {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, 0x13},       {Qt::Key_CapsLock, 0x14},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, 0x21},        {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},         {Qt::Key_Home, 0x24},          {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, 0x29},      {Qt::Key_Print, 0x2C},         {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},      {Qt::Key_Help, 0x2F},          {Qt::Key_Meta, 0x5B},
    {Qt::Key_Super_L, 0x5B},     {Qt::Key_Super_R, 0x5C},       {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},     {Qt::Key_ScrollLock, 0x91},    {Qt::Key_Asterisk, 0x6A},
    {Qt::Key_Plus, 0xBB},        {Qt::Key_Comma, 0xBC},         {Qt::Key_Minus, 0xBD},
    {Qt::Key_Period, 0xBE},      {Qt::Key_Slash, 0xBF},         {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_Backslash, 0xDC},     {Qt::Key_BracketRight, 0xDD},
}};
}  // namespace

// Checks three contiguous key ranges first, then falls back to the table; no key is in both, so
// the order does not affect the result.
uint16_t VirtualKeyFromQtKey(int qtKey) {
    // Qt numbers letters and digits by their uppercase ASCII codes, which are also their
    // virtual-key codes: Key_A is 0x41 in both, so the value passes through unchanged.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint16_t>(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(qtKey);
    // Qt's function keys have values beyond 16 bits, so only the offset from F1 carries over: F5
    // gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    // Several Qt keys may share one code, as Return and Enter do, so the mapping cannot be
    // reversed.
    for (const auto& [key, code] : kNamedKeys)
        if (key == qtKey) return code;
    // A key outside the ranges and the table, such as Key_Colon, ends here.
    return VK_UNKNOWN;
}
