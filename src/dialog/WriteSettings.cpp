// The save: Form1's fields handed to the settings file's writer in file order.
#include "WriteSettings.h"

#include "SettingsFile.h"
#include "Zenuva1.h"

void WriteSettings() {
    WriteSettingsFile({Form1->FireflyCount, Form1->GlowPeriod, Form1->SpawnPeriod, Form1->SeaPeriod,
                       Form1->GlowOn, Form1->SpawnOn, Form1->SeaCycleOn, Form1->LastSwimmer,
                       Form1->MovePeriod});
}
