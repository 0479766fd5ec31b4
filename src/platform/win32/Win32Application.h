// The Win32 side of the application object that other parts of the layer and
// its tests use: running the message loop until the queue is empty.
#pragma once

// Handles the messages waiting in the queue as the application's loop does, and
// returns once it is empty.
void ProcessPendingMessages();
