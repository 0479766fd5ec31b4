// The toolkit's warnings that tell a user of the saver nothing: dropped, so that
// a normal run leaves stderr empty.
#pragma once

// Installs the filter; call before the toolkit starts, so that its start-up
// messages pass through it too.
void DropHarmlessToolkitWarnings();
