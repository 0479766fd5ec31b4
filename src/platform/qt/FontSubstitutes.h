// Fonts by the names the program's layouts use. The Windows fonts they name are
// not on this system; each is replaced by a free font designed to its metrics.
#pragma once

#include <QFont>
#include <cstdint>
#include <string>

// The font of that name (UTF-8) with characters pixelHeight pixels high.
QFont FontOf(const std::string& name, int32_t pixelHeight);
