// The program's entry: decides from the command line whether the saver runs,
// refuses to run beside a running copy, and runs the saver.
#pragma once

// Runs the program with the application object already made; returns the exit
// status, which is 0 on every path.
int SaverMain();
