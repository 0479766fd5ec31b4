// Setting the scene's fields from the settings' table.
#include "SettingsTable.h"

void SetDefaults(SettingsFields& fields) {
    for (const SettingLimits& setting : kSettings)
        setting.field(fields) = setting.defaultValue;
}
