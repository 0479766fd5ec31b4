// The list of display modules in a user's XScreenSaver settings file
// (~/.xscreensaver): its "programs:" resource, one entry per line, each entry ended
// by a literal "\n" and each line but the last continued by a backslash. Adds
// Zenuva's entry to it and takes it out again, changing no other byte of the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class ListOutcome {
    Added,          // the entry was added (the file's text is new)
    AlreadyListed,  // an enabled entry was there; nothing changed
    Disabled,       // an entry the user disabled (leading "-") was there; left disabled
    Removed,        // every entry of Zenuva was taken out
    NotListed,      // there was none to take out; nothing changed
    Unreadable,     // the text cannot be understood; nothing changed
};

struct ListEdit {
    ListOutcome outcome;
    std::string text;     // the file's text afterwards
    std::string problem;  // what cannot be understood, for Unreadable
};

// Adds an entry running the command to the list, after its last entry, unless an
// entry of Zenuva's module is there already. Without a file (nullopt), the text is
// a new settings file holding just the list; XScreenSaver adds its own modules
// after it and takes every other setting from its defaults.
ListEdit AddToProgramsList(const std::optional<std::string_view>& file, std::string_view command);

// Takes every entry of Zenuva's module out of the list, enabled or not.
ListEdit RemoveFromProgramsList(std::string_view file);
