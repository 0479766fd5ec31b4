// The drive types the settings file's drive rule is asked about, with the values of
// the Windows drive-type query. The rule was made to find the system disk: C: where
// A: is a floppy drive. Every build answers as such a machine would (A: removable,
// C: fixed), so the settings file is read and saved on every machine; asking
// Windows' real drives instead would find no file on a PC without a drive A:, and
// lose every save. Declared here without the Windows headers, so that their macros
// reach no file that includes the settings file's.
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

// A: is removable and C: is fixed, every other root is none.
uint32_t SettingsDriveType(const char* rootPath);
