// One running copy per session: a start creates a mutex of the program's name in
// the session's namespace, which the system makes only once. The handle stays open
// until the process ends, when the system closes it and the name is free again.
#include "SingleInstance.h"

#include <windows.h>

#include <string>

bool ClaimSingleInstance(const char* selectionPrefix) {
    const std::string name = std::string("Local\\") + selectionPrefix;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    // Without a mutex the window check alone guards the start, as before the claim.
    if (!mutex) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}
