// The command lines a start can be given, and whether the saver runs with each:
// only the first argument counts, compared whole and case-sensitively. The unit
// and the end-to-end tests of start-up share this one table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program's own name
    bool runs;
};

// Names the case in test listings instead of dumping its bytes.
inline void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

inline const CommandLineCase kCommandLines[] = {
    {"SlashS", {"/s"}, true},
    {"DashS", {"-s"}, true},
    {"SlashSThenMoreArguments", {"/s", "extra", "-x"}, true},
    // Options of the toolkit after the switch are ignored like any other word.
    {"SlashSThenDisplayOption", {"/s", "-display", "nosuchhost:7"}, true},
    {"SlashSThenPlatformOption", {"/s", "-platform", "offscreen"}, true},
    {"SlashSThenStyleOption", {"/s", "-style", "fusion"}, true},
    {"SlashSThenReverseOption", {"/s", "-reverse"}, true},
    {"SlashSThenHelpOption", {"/s", "--help"}, true},
    {"SlashSThenGeometryOption", {"/s", "-qwindowgeometry", "10x10"}, true},
    {"NoArgument", {}, false},
    {"UpperCaseSlashS", {"/S"}, false},
    {"UpperCaseDashS", {"-S"}, false},
    {"SwitchWithMoreCharacters", {"/sx"}, false},
    {"SwitchAfterAnotherWord", {"foo", "/s"}, false},
    {"EmptyArgument", {""}, false},
    {"SwitchAfterEmptyArgument", {"", "/s"}, false},
    {"LetterWithoutPrefix", {"s"}, false},
    {"ConfigureSwitch", {"/c"}, false},
    {"PreviewSwitch", {"/p"}, false},
};
