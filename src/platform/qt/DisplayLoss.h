// The X server or the Wayland compositor going away under the running program:
// the program ends at once, with status 0 and one line on stderr, as when no
// display can be reached at start.
#pragma once

// Takes over the toolkit's report of a broken display connection; call once the
// toolkit has started.
void EndQuietlyWhenDisplayLost();
