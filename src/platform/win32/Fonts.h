// The dialog's font by the name its layout gives, or a Japanese font of the
// system where that one is missing.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// A font of the name (UTF-8), or of the first stand-in the system has, with
// characters pixelHeight pixels high.
HFONT CreateUiFont(const std::string& name, int32_t pixelHeight);

// The face CreateUiFont uses for the name.
std::wstring AvailableFace(const std::string& name);
