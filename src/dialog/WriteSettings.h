// Saving the saver window's settings to the settings file, as the dialog's
// save button does.
#pragma once

// Writes the current values of Form1's fields; a save that fails changes nothing
// and says why in one line on stderr.
void WriteSettings();
