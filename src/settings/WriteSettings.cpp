// The save: Form1's fields handed to the settings file's writer in file order. A
// save that fails says why on stderr; the dialog itself stays silent.
#include "WriteSettings.h"

#include <cstdio>

#include "SettingsFile.h"
#include "Zenuva1.h"

void WriteSettings() {
    const SettingsSaveResult result = WriteSettingsFile(
        {Form1->FireflyCount, Form1->GlowPeriod, Form1->SpawnPeriod, Form1->SeaPeriod,
         Form1->GlowOn, Form1->SpawnOn, Form1->SeaCycleOn, Form1->LastSwimmer, Form1->MovePeriod});
    if (!result) {
        std::fprintf(stderr, "zenuva: %s\n", SaveFailureMessage(result).c_str());
        std::fflush(stderr);
    }
}
