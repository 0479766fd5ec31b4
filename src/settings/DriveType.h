// The system's drive-type query, GetDriveTypeA, with its answers. Windows has its
// own, in kernel32; elsewhere the settings file's storage answers as a machine with
// a floppy drive A: and a fixed disk C: would. Declared here without the Windows
// headers, so that their macros reach no file that includes the settings file's.
#pragma once

#include <cstdint>

// The answers, with the system's values. Where the Windows headers came first,
// their macros of the same names and values stand instead.
#ifndef DRIVE_UNKNOWN
enum TDriveType : uint32_t {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};
#endif

#ifdef _WIN32
extern "C" __declspec(dllimport) unsigned int __stdcall GetDriveTypeA(const char* rootPath);
#else
// A: is removable and C: is fixed, every other root is none.
uint32_t GetDriveTypeA(const char* rootPath);
#endif
