// Tests of zenuva-xscreensaver's work on ~/.xscreensaver: a table of settings
// files (none, minimal, one written by XScreenSaver 6.06's own settings program,
// Zenuva listed or disabled, read-only, not understood), each with the exact bytes
// expected after the command, which runs twice on each.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "FileBytes.h"
#include "ListCommand.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCommand = "zenuva --root";
// The entry line the command writes, without its continuation mark.
const std::string kEntry = "\t\t\t\tzenuva --root\t\t\t\t    \\n";

// The settings file XScreenSaver 6.06's settings program wrote for a new user
// after one setting was changed: its full list of modules.
std::string Written606() {
    return ReadBytes(fs::path(ZENUVA_TEST_DATA_DIR) / "xscreensaver-6.06-settings");
}

// The 6.06 file with Zenuva's line after its last entry.
std::string Written606WithZenuva() {
    const std::string lastEntry = "squirtorus --root\t\t\t    \\n\\\n";
    std::string text = Written606();
    const size_t at = text.find(lastEntry);
    if (at == std::string::npos) return "the fixture lacks its last entry";
    return text.insert(at + lastEntry.size(), kEntry + "\\\n");
}

const std::string kNewFile =
    "# XScreenSaver Preferences File\n"
    "# Made by zenuva-xscreensaver to add Zenuva to the display modules. XScreenSaver\n"
    "# adds its own modules after this list, and its defaults hold for every other\n"
    "# setting until xscreensaver-settings writes them here.\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n" +
    kEntry + "\\\n\n";

const std::string kMinimal = "mode:\t\tone\nselected:\t0\nprograms:\tmaze --root\n";
const std::string kMinimalWithZenuva =
    "mode:\t\tone\nselected:\t0\nprograms:\tmaze --root \\n\\\n" + kEntry + "\n";

class ProgramsListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zenuva-list-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
    }
    void TearDown() override {
        fs::permissions(home_, fs::perms::owner_all);
        fs::remove_all(home_);
    }
    fs::path File() const { return home_ / ".xscreensaver"; }

    struct Run {
        int status;
        std::string out, err;
    };
    Run RunCommand(ListAction action) const {
        std::ostringstream out, err;
        const int status = RunListCommand(action, File(), kCommand, out, err);
        return {status, out.str(), err.str()};
    }

    fs::path home_;
};

struct Case {
    const char* name;
    std::optional<std::string> before;  // none: no file
    ListAction action;
    std::optional<std::string> after;  // none: still no file
    int status;
    const char* firstSays;   // part of what the first run says
    const char* secondSays;  // part of what the second run says
};

std::string Twice(const std::string& entry) { return entry + entry; }

const Case kCases[] = {
    {"no file: made with just the list", std::nullopt, ListAction::Add, kNewFile, kListDone,
     "added to the list of", "already in the list"},
    {"minimal file: added after its one entry", kMinimal, ListAction::Add, kMinimalWithZenuva,
     kListDone, "added to the list of", "already in the list"},
    {"file of XScreenSaver 6.06: added after its last entry", Written606(), ListAction::Add,
     Written606WithZenuva(), kListDone, "added to the list of", "already in the list"},
    {"no list in the file: one appended", "mode:\t\tone\n", ListAction::Add,
     "mode:\t\tone\nprograms:\t\t\t\t\t\t\t\t      \\\n" + kEntry + "\\\n\n", kListDone,
     "added to the list of", "already in the list"},
    {"last entry without its end mark", "programs: maze --root", ListAction::Add,
     "programs: maze --root \\n\\\n" + kEntry + "\n", kListDone, "added", "already"},
    {"already listed, by another path and name",
     "programs:\t\\\n  \"Zenuva\" /opt/z/zenuva --root \\n\\\n  maze --root \\n\n", ListAction::Add,
     "programs:\t\\\n  \"Zenuva\" /opt/z/zenuva --root \\n\\\n  maze --root \\n\n", kListDone,
     "already in the list", "already in the list"},
    {"disabled by the user: left disabled",
     "programs:\t\\\n  maze --root \\n\\\n-\t\t\t\tzenuva --root\t\t\t\t    \\n\\\n\n",
     ListAction::Add,
     "programs:\t\\\n  maze --root \\n\\\n-\t\t\t\tzenuva --root\t\t\t\t    \\n\\\n\n", kListDone,
     "stays disabled", "stays disabled"},
    {"two lists: not understood", "programs: maze --root\nprograms: qix --root\n", ListAction::Add,
     "programs: maze --root\nprograms: qix --root\n", kListFailed, "more than one",
     "more than one"},
    {"a name without its closing quote: not understood",
     "programs:\t\\\n  \"Maze maze --root \\n\n", ListAction::Add,
     "programs:\t\\\n  \"Maze maze --root \\n\n", kListFailed, "without its pair",
     "without its pair"},
    {"not a text file", std::string("programs: maze\0 --root\n", 23), ListAction::Add,
     std::string("programs: maze\0 --root\n", 23), kListFailed, "not a text file",
     "not a text file"},

    {"added to 6.06's file and taken out: every byte as before", Written606WithZenuva(),
     ListAction::Remove, Written606(), kListDone, "taken out of the list", "not in the list"},
    {"added to a minimal file and taken out: its line and continuation mark go", kMinimalWithZenuva,
     ListAction::Remove, "mode:\t\tone\nselected:\t0\nprograms:\tmaze --root \\n\n", kListDone,
     "taken out", "not in the list"},
    {"disabled and on the key line: both taken out",
     "programs: zenuva --root \\n\\\n  maze --root \\n\\\n- GL:\tzenuva --root \\n\\\n\n",
     ListAction::Remove, "programs: \\\n  maze --root \\n\\\n\n", kListDone, "taken out",
     "not in the list"},
    {"the only entry taken out of a made file", kNewFile, ListAction::Remove,
     "# XScreenSaver Preferences File\n"
     "# Made by zenuva-xscreensaver to add Zenuva to the display modules. XScreenSaver\n"
     "# adds its own modules after this list, and its defaults hold for every other\n"
     "# setting until xscreensaver-settings writes them here.\n"
     "\n"
     "programs:\t\t\t\t\t\t\t\t      \\\n\n",
     kListDone, "taken out", "not in the list"},
    {"not listed: nothing changed", kMinimal, ListAction::Remove, kMinimal, kListDone,
     "not in the list", "not in the list"},
    {"no file to take it out of", std::nullopt, ListAction::Remove, std::nullopt, kListDone,
     "There is no", "There is no"},
    {"two entries of Zenuva's on one line", "programs: " + Twice("zenuva --root \\n") + "\n",
     ListAction::Remove, "programs: \n", kListDone, "taken out", "not in the list"},
};

TEST_F(ProgramsListTest, EachFileGivesTheExactBytesAndASecondRunChangesNothing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(File());
        if (c.before) WriteBytes(File(), *c.before);
        for (const char* says : {c.firstSays, c.secondSays}) {
            const Run run = RunCommand(c.action);
            EXPECT_EQ(run.status, c.status);
            EXPECT_NE((run.out + run.err).find(says), std::string::npos) << run.out << run.err;
            EXPECT_NE((run.out + run.err).find(File().string()), std::string::npos)
                << "the message does not name the file";
            if (c.after) {
                EXPECT_EQ(ReadBytes(File()), *c.after);
            } else {
                EXPECT_FALSE(fs::exists(File()));
            }
        }
        // No temporary file is left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(home_), fs::directory_iterator()),
                  c.after ? 1 : 0);
    }
}

// A file that cannot be written is left as it was, with a message naming it and
// the reason, and a status that says so. Write-protected counts even for root.
TEST_F(ProgramsListTest, ReadOnlyFileIsLeftAsItWas) {
    WriteBytes(File(), kMinimal);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read);
    for (int run = 0; run < 2; ++run) {
        const Run result = RunCommand(ListAction::Add);
        EXPECT_EQ(result.status, kListFailed);
        EXPECT_EQ(result.err, "cannot write " + File().string() +
                                  ": Permission denied; it is left as it was.\n");
        EXPECT_EQ(ReadBytes(File()), kMinimal);
    }
}

// The file is replaced whole, keeping its mode; a link to it stays a link, and its
// target changes.
TEST_F(ProgramsListTest, KeepsTheModeAndFollowsALink) {
    const fs::path target = home_ / "dotfiles-xscreensaver";
    WriteBytes(target, kMinimal);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, File());

    ASSERT_EQ(RunCommand(ListAction::Add).status, kListDone);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadBytes(target), kMinimalWithZenuva);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
