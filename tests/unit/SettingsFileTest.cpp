// Tests of the settings file on POSIX systems: this system's drive answers, where
// the file lives, saves and reads through the real files, and the message of a
// save that fails. How a file is saved whole is WholeFileTest's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "SettingsFile.h"
#include "SettingsTestValues.h"

namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // A null from getenv means the variable was unset; old_ then stays empty and the destructor
    // unsets it again. The old value is copied because a later setenv may invalidate the pointer.
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
    }
    ~ScopedEnv() { Set(old_); }
    void Set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the fixture passes literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Each test gets a fresh temporary folder as its configuration home.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, which is why the pattern is a modifiable
        // string and is read back afterwards as the folder's path.
        std::string pattern = (fs::temp_directory_path() / "zenuva-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        xdg_.Set(root_.string());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path Folder() const { return root_ / "zenuva"; }
    fs::path SettingsPath() const { return Folder() / "ZENUVA.DEF"; }

    fs::path root_;
    // Both variables are recorded when the fixture is constructed, before SetUp changes the first,
    // and restored when it is destroyed, after TearDown. Tests may therefore set or unset them
    // freely.
    ScopedEnv xdg_{"XDG_CONFIG_HOME"};
    ScopedEnv home_{"HOME"};
};

TEST(DriveRuleTest, EveryBuildAnswersARemovableAndCFixed) {
    struct Case {
        const char* root;
        uint32_t expected;
    };
    // Only the exact roots of A: and C: get an answer of their own. A missing backslash, a longer
    // path or an empty text counts as a drive that does not exist, and so does a null pointer.
    const Case cases[] = {
        {"A:\\", DRIVE_REMOVABLE},          {"C:\\", DRIVE_FIXED},     {"B:\\", DRIVE_NO_ROOT_DIR},
        {"D:\\", DRIVE_NO_ROOT_DIR},        {"A:", DRIVE_NO_ROOT_DIR}, {"", DRIVE_NO_ROOT_DIR},
        {"C:\\WINDOWS", DRIVE_NO_ROOT_DIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        EXPECT_EQ(SettingsDriveType(c.root), c.expected);
    }
    EXPECT_EQ(SettingsDriveType(nullptr), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(SettingsFileName(SettingsDriveType), std::string(kNameOnC));
}

TEST_F(SettingsFileTest, LocalPathFollowsTheConfigurationHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        std::string_view fileName;
        fs::path expected;
    };
    // An absolute XDG_CONFIG_HOME wins; an unset, empty or relative one falls back to .config
    // under HOME. When HOME is unset or relative too, the path is empty, meaning there is nowhere
    // to save. File names must match the two known ones exactly, including case.
    const Case cases[] = {
        {"XDG set", "/cfg", "/home/u", kNameOnC, "/cfg/zenuva/ZENUVA.DEF"},
        {"XDG with trailing slash", "/cfg/", "/home/u", kNameOnC, "/cfg/zenuva/ZENUVA.DEF"},
        {"A: file", "/cfg", "/home/u", kNameOnA, "/cfg/zenuva/A/ZENUVA.DEF"},
        {"XDG unset", std::nullopt, "/home/u", kNameOnC, "/home/u/.config/zenuva/ZENUVA.DEF"},
        {"XDG empty", "", "/home/u", kNameOnC, "/home/u/.config/zenuva/ZENUVA.DEF"},
        {"XDG relative", "cfg", "/home/u", kNameOnC, "/home/u/.config/zenuva/ZENUVA.DEF"},
        {"no configuration home", std::nullopt, std::nullopt, kNameOnC, ""},
        {"relative HOME", std::nullopt, "home/u", kNameOnC, ""},
        {"other name", "/cfg", "/home/u", "C:\\ZENUVA.DEF", ""},
        {"lower-case name", "/cfg", "/home/u", "c:\\windows\\system\\zenuva.def", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xdg_.Set(c.xdg);
        home_.Set(c.home);
        EXPECT_EQ(LocalSettingsPath(std::string(c.fileName)), c.expected);
    }
}

TEST_F(SettingsFileTest, SaveThenReadRoundTrips) {
    for (const Values& values : kRoundTrips) {
        Scene saved(values);
        ASSERT_TRUE(WriteSettingsFile(saved.Fields()));
        // Loading begins from kStartValues instead of the saved values, so a field the read
        // skipped would keep its starting number and fail the comparison wherever the two differ.
        Scene loaded(kStartValues);
        ReadSettingsFile(loaded.Fields());
        EXPECT_EQ(loaded.AsValues(), values);
    }
}

TEST_F(SettingsFileTest, SaveWritesExactBytesAndCreatesFolders) {
    // Neither of these two folders exists yet, so the save has to create the whole chain down to
    // zenuva.
    const fs::path nested = root_ / "missing" / "config";
    xdg_.Set(nested.string());
    Scene defaults;
    ASSERT_TRUE(WriteSettingsFile(defaults.Fields()));

    const fs::path path = nested / "zenuva" / "ZENUVA.DEF";
    // Eleven numbers, each ended by CR LF even on POSIX, with the last line ended as well.
    EXPECT_EQ(ReadBytes(path), "200\r\n10\r\n100\r\n170\r\n1\r\n1\r\n1\r\n0\r\n10\r\n10\r\n10\r\n");
    // An exact listing also shows that no temporary file stays behind after the save.
    EXPECT_EQ(Entries(path.parent_path()), std::set<std::string>{"ZENUVA.DEF"});
}

TEST_F(SettingsFileTest, FixedAUsesItsOwnFile) {
    Scene saved(kSample);
    ASSERT_TRUE(WriteSettingsFile(saved.Fields(), kFixedA));
    // The A: file has a subfolder of its own, so saving there must not create the C: file beside
    // it.
    EXPECT_EQ(ReadBytes(Folder() / "A" / "ZENUVA.DEF"), FormatSettings(saved.Fields()));
    EXPECT_FALSE(fs::exists(SettingsPath()));

    Scene loaded;
    ReadSettingsFile(loaded.Fields(), kFixedA);
    EXPECT_EQ(loaded.AsValues(), kSample);
}

TEST_F(SettingsFileTest, NoSettingsFileReadsNothingAndWritesNothing) {
    fs::create_directories(Folder());
    WriteBytes(SettingsPath(), "1 2 3 4 5 6 7 1 9 10 11");
    // Under these drive answers there is no settings file name at all. The file placed above would
    // be found under the ordinary rule, and its numbers differ from the defaults, so a read that
    // ignored the answers would show.
    for (const DriveTypeQuery& query : {kNoDrive, Drives(DRIVE_REMOVABLE, DRIVE_REMOTE)}) {
        Scene scene;
        ReadSettingsFile(scene.Fields(), query);
        EXPECT_EQ(scene.AsValues(), kDefaults);
        EXPECT_FALSE(WriteSettingsFile(scene.Fields(), query));
        // The listings would reveal a new A folder or a stray temporary file, which comparing the
        // old file's bytes alone would not.
        EXPECT_EQ(Entries(root_), std::set<std::string>{"zenuva"});
        EXPECT_EQ(Entries(Folder()), std::set<std::string>{"ZENUVA.DEF"});
        EXPECT_EQ(ReadBytes(SettingsPath()), "1 2 3 4 5 6 7 1 9 10 11");
    }
}

TEST_F(SettingsFileTest, DriveTypesAreAskedAfreshEachTime) {
    bool aFixed = false;
    // The lambda holds aFixed by reference, so changing the flag changes the answers of the same
    // query object. The first save sees A: removable and goes to the C: file; the second sees both
    // drives fixed, and A: takes precedence. A remembered first answer would leave the A file
    // missing.
    const DriveTypeQuery changing = [&](const char* root) -> uint32_t {
        if (std::string_view(root) == "A:\\") return aFixed ? DRIVE_FIXED : DRIVE_REMOVABLE;
        return DRIVE_FIXED;
    };
    Scene scene;
    ASSERT_TRUE(WriteSettingsFile(scene.Fields(), changing));
    aFixed = true;
    ASSERT_TRUE(WriteSettingsFile(scene.Fields(), changing));
    EXPECT_TRUE(fs::exists(SettingsPath()));
    EXPECT_TRUE(fs::exists(Folder() / "A" / "ZENUVA.DEF"));
}

TEST_F(SettingsFileTest, UnsetConfigurationHomeUsesHomeConfig) {
    xdg_.Set(std::nullopt);
    home_.Set(root_.string());
    Scene saved(kSample);
    ASSERT_TRUE(WriteSettingsFile(saved.Fields()));
    EXPECT_EQ(ReadBytes(root_ / ".config" / "zenuva" / "ZENUVA.DEF"),
              FormatSettings(saved.Fields()));

    // A relative XDG_CONFIG_HOME is ignored rather than taken from the working folder.
    xdg_.Set("relative-config");
    // Nothing was saved under relative-config, so getting kSample back shows that the read went to
    // the file under HOME.
    Scene loaded;
    ReadSettingsFile(loaded.Fields());
    EXPECT_EQ(loaded.AsValues(), kSample);

    home_.Set(std::nullopt);
    xdg_.Set(std::nullopt);
    // With both variables unset there is no path to save to, and the save must report failure.
    EXPECT_FALSE(WriteSettingsFile(saved.Fields()));
}

TEST_F(SettingsFileTest, UnreadableFileKeepsEveryField) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const fs::path& path);
    };
    const Case cases[] = {
        {"missing file", [](const fs::path&) {}},
        {"folder in its place", [](const fs::path& path) { fs::create_directories(path); }},
        // Reading must not wait for a writer that never comes.
        {"FIFO in its place",
         [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder; otherwise the folder or FIFO of the case before
        // would still occupy the path.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        c.make(SettingsPath());
        Scene scene;
        ReadSettingsFile(scene.Fields());
        EXPECT_EQ(scene.AsValues(), kDefaults);
    }
}

TEST_F(SettingsFileTest, ReadsFilesWithLongWhiteSpace) {
    fs::create_directories(Folder());
    const std::string values = "321 7 55 99 -1 1 -1 2 4 5 6";
    struct Case {
        const char* name;
        size_t padding;
        Values expected;
    };
    const Case cases[] = {
        {"numbers after 100 KiB of blank lines", 100 * 1024, kSample},
        // Reading gives up after 1 MiB, which counts as the end of the text.
        {"numbers after 2 MiB of blank lines", 2 * 1024 * 1024, kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The padding of 102,400 bytes stays under the 1,048,576-byte limit, so the numbers behind
        // it are reached. With 2,097,152 bytes the reader sees only line ends, finds no number and
        // leaves the defaults in place.
        WriteBytes(SettingsPath(), std::string(c.padding, '\n') + values);
        Scene scene;
        ReadSettingsFile(scene.Fields());
        EXPECT_EQ(scene.AsValues(), c.expected);
    }
    // Reads come in blocks of a few KiB; a number or a sign split between two blocks
    // must read as one.
    for (size_t padding = 4080; padding <= 4100; ++padding) {
        // If a block ends after 4096 bytes, padding 4092 leaves "-123" before the edge and "45"
        // after it, and padding 4095 leaves the minus sign alone. Padding 4088 does the same to
        // the plus sign, which sits seven characters further on.
        SCOPED_TRACE(padding);
        WriteBytes(SettingsPath(),
                   std::string(padding, ' ') + "-12345 +67890 55 99 -1 1 -1 2 4 5 6");
        Scene scene;
        ReadSettingsFile(scene.Fields());
        EXPECT_EQ(scene.AsValues(), (Values{-12345, 67890, 55, 99, -1, 1, -1, 2, 4, 5, 6}));
    }
}

// A failed save's message names the settings file and says why.
TEST_F(SettingsFileTest, FailedSaveNamesTheFileAndTheReason) {
    // Creates a folder under the settings file's own name, so the save finds its target taken by
    // something it cannot replace.
    fs::create_directories(SettingsPath());
    Scene scene(kSample);
    const SettingsSaveResult result = WriteSettingsFile(scene.Fields());
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(SaveFailureMessage(result), "cannot save the settings to " + SettingsPath().string() +
                                              ": it is a folder, not a file");
}

}  // namespace
