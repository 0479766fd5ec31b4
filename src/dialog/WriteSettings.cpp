// The save: Form1's settings handed to the settings file's writer. A save that
// fails says why on stderr; the dialog itself stays silent.
#include "WriteSettings.h"

#include <cstdio>

#include "SettingsFile.h"
#include "Zenuva1.h"

void WriteSettings() {
    const SettingsSaveResult result = WriteSettingsFile(*Form1);
    if (!result) {
        std::fprintf(stderr, "zenuva: %s\n", SaveFailureMessage(result).c_str());
        std::fflush(stderr);
    }
}
