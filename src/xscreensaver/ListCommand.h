// The command that adds Zenuva to a user's XScreenSaver list of display modules and
// takes it out again: the settings file read, its list edited, and the file
// replaced whole, or left as it was with a message saying why.
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

enum class ListAction { Add, Remove };

// What the command's exit status says.
constexpr int kListDone = 0;     // done, or nothing to do
constexpr int kListFailed = 1;   // the file is left as it was: see the message
constexpr int kListMisused = 2;  // wrong arguments

// Runs the action on the settings file (followed where it is a symbolic link). What
// was done goes to out, why nothing could be done to err. The module command is the
// entry's command, for Add.
int RunListCommand(ListAction action, const std::filesystem::path& file,
                   std::string_view moduleCommand, std::ostream& out, std::ostream& err);
