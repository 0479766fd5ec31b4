// The system's drive-type query, GetDriveTypeA, with its answers. Windows has its
// own; elsewhere the settings file's storage answers as a machine with a floppy
// drive A: and a fixed disk C: would.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

enum TDriveType : uint32_t {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// A: is removable and C: is fixed, every other root is none.
uint32_t GetDriveTypeA(const char* rootPath);
#endif
