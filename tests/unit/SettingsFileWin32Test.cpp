// Tests of the settings file on Windows, through the real files of the user's
// profile: where the file lives, saves and reads, the old path read until a file is
// saved in the new place, and saves that fail. Files the tests touch are set aside
// first and put back afterwards.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SettingsFile.h"
#include "SettingsTestValues.h"

namespace {

namespace fs = std::filesystem;

// The shell allocates the returned string and the caller must free it, whether or not the call
// succeeded; freeing null does nothing. The text is copied into path before that, and a failure
// yields an empty path.
fs::path KnownFolder(const KNOWNFOLDERID& id) {
    PWSTR folder = nullptr;
    fs::path path;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &folder))) path = folder;
    CoTaskMemFree(folder);
    return path;
}

// Moves whatever is at the path out of the way, and back when the object ends; what
// the test left there is removed.
class SetAside {
  public:
    // backup_ is built from path_ and not from the parameter, which has already been moved from.
    // This relies on path_ being declared before backup_.
    explicit SetAside(fs::path path) : path_(std::move(path)), backup_(path_) {
        backup_ += ".zenuva-test-backup";
        std::error_code error;
        // This rename takes no error code, so a failure throws and the test stops before it can
        // overwrite the user's file.
        if (fs::exists(path_, error)) fs::rename(path_, backup_);
    }
    ~SetAside() {
        std::error_code error;
        // Windows refuses to delete a read-only file, and one test leaves the settings file in
        // that state on purpose. The removal must come before the rename, which needs the name
        // free. Errors go into a code here because an exception leaving a destructor would end the
        // program.
        SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(path_, error);
        if (fs::exists(backup_, error)) fs::rename(backup_, path_, error);
    }
    // A copy would restore the same backup a second time and delete what the first had just put
    // back.
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

  private:
    fs::path path_;
    fs::path backup_;
};

// Works on the real profile folders, so two runs at once under one user would disturb each other.
class SettingsFileWin32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(Folder().empty());
        // The whole Zenuva folder is moved, which covers the A subfolder too; for the two old
        // places only the file itself is moved.
        for (const fs::path& path : {Folder(), OldPath(), VirtualStorePath()}) {
            aside_.push_back(std::make_unique<SetAside>(path));
        }
    }
    // Destroying the guards puts the user's files back, after the test body has finished with the
    // paths.
    void TearDown() override { aside_.clear(); }

    static fs::path Folder() { return KnownFolder(FOLDERID_RoamingAppData) / "Zenuva"; }
    static fs::path SettingsPath() { return Folder() / "ZENUVA.DEF"; }
    static fs::path OldPath() { return fs::path(std::string(kSettingsNameOnC)); }
    static fs::path VirtualStorePath() {
        return KnownFolder(FOLDERID_LocalAppData) / "VirtualStore" / "WINDOWS" / "SYSTEM" /
               "ZENUVA.DEF";
    }

    // Places a file at the old path or its VirtualStore copy; skips the test where
    // the user may not write there (outside a test prefix).
    void PlaceFile(const fs::path& path, std::string_view bytes) {
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        WriteBytes(path, bytes);
        // Errors of the steps above are not examined; reading the bytes back decides whether the
        // file is really there. The skip returns only from this function, so a caller must check
        // IsSkipped() before going on.
        if (ReadBytes(path) != bytes) GTEST_SKIP() << "cannot write " << path;
    }

  private:
    std::vector<std::unique_ptr<SetAside>> aside_;
};

constexpr std::string_view kOldBytes = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n1\r\n9\r\n10\r\n11\r\n";
constexpr Values kOldValues = {1, 2, 3, 4, 5, 6, 7, 1, 9, 10, 11};

TEST_F(SettingsFileWin32Test, FileLivesInTheRoamingApplicationData) {
    // The environment variable gives a second source for the folder, independent of the shell call
    // that the fixture uses.
    const char* appData = std::getenv("APPDATA");
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(LocalSettingsPath(std::string(kNameOnC)),
              fs::path(appData) / "Zenuva" / "ZENUVA.DEF");
    EXPECT_EQ(LocalSettingsPath(std::string(kNameOnA)),
              fs::path(appData) / "Zenuva" / "A" / "ZENUVA.DEF");
    EXPECT_EQ(LocalSettingsPath("C:\\ZENUVA.DEF"), fs::path());
}

TEST_F(SettingsFileWin32Test, SaveWritesExactBytesAndReadsThemBack) {
    Scene defaults;
    // The drive answers are passed in, so the result does not depend on the drives of the PC
    // running the test.
    ASSERT_TRUE(WriteSettingsFile(defaults.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED)));
    EXPECT_EQ(ReadBytes(SettingsPath()),
              "200\r\n10\r\n100\r\n170\r\n1\r\n1\r\n1\r\n0\r\n10\r\n10\r\n10\r\n");
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"ZENUVA.DEF"});

    for (const Values& values : kRoundTrips) {
        Scene saved(values);
        ASSERT_TRUE(WriteSettingsFile(saved.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED)));
        Scene loaded(kStartValues);
        ReadSettingsFile(loaded.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED));
        EXPECT_EQ(loaded.AsValues(), values);
    }
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"ZENUVA.DEF"});
}

TEST_F(SettingsFileWin32Test, SaveReplacesALongerFileWholeAndKeepsTheAFileApart) {
    fs::create_directories(Folder());
    // The old file is far longer than the new text, so a save that overwrote it in place without
    // cutting it would leave sevens behind.
    WriteBytes(SettingsPath(), std::string(1000, '7') + "\r\n1\r\n2\r\n3\r\n");
    Scene scene(kSample);
    ASSERT_TRUE(WriteSettingsFile(scene.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED)));
    EXPECT_EQ(ReadBytes(SettingsPath()), FormatSettings(scene.Fields()));

    Scene defaults;
    ASSERT_TRUE(WriteSettingsFile(defaults.Fields(), kFixedA));
    EXPECT_EQ(ReadBytes(Folder() / "A" / "ZENUVA.DEF"), FormatSettings(defaults.Fields()));
    // The save to the A file must leave the C: file as it was, still holding the sample.
    EXPECT_EQ(ReadBytes(SettingsPath()), FormatSettings(scene.Fields()));
}

TEST_F(SettingsFileWin32Test, OldPathIsReadUntilAFileIsSavedInTheNewPlace) {
    struct Case {
        const char* name;
        bool newFile, oldFile, virtualStoreFile;
        Values expected;
    };
    // The order of precedence is new file, old path, VirtualStore copy, and each place is given
    // different contents so that the result tells which one was read. The VirtualStore file holds
    // the single number 7, yet all eleven fields are expected to change: ten become 7, and the
    // eighth becomes 2.
    const Case cases[] = {
        {"new file only", true, false, false, kSample},
        {"new file wins over the old ones", true, true, true, kSample},
        {"old path", false, true, false, kOldValues},
        {"old path wins over its VirtualStore copy", false, true, true, kOldValues},
        {"VirtualStore copy", false, false, true, {7, 7, 7, 7, 7, 7, 7, 2, 7, 7, 7}},
        {"no file at all", false, false, false, kDefaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // Clears what the previous case left in all three places; a file that is not there is no
        // error.
        for (const fs::path& path : {SettingsPath(), OldPath(), VirtualStorePath()}) {
            fs::remove(path, error);
        }
        if (c.newFile) {
            Scene saved(kSample);
            ASSERT_TRUE(WriteSettingsFile(saved.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED)));
        }
        if (c.oldFile) PlaceFile(OldPath(), kOldBytes);
        if (c.virtualStoreFile) PlaceFile(VirtualStorePath(), "7");
        // A skip inside PlaceFile does not leave this function. Returning here also drops the
        // cases that remain.
        if (IsSkipped()) return;

        Scene loaded;
        ReadSettingsFile(loaded.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED));
        EXPECT_EQ(loaded.AsValues(), c.expected);
    }
}

TEST_F(SettingsFileWin32Test, SaveNeverWritesTheOldPath) {
    PlaceFile(OldPath(), kOldBytes);
    if (IsSkipped()) return;
    Scene scene(kSample);
    ASSERT_TRUE(WriteSettingsFile(scene.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED)));
    EXPECT_EQ(ReadBytes(OldPath()), kOldBytes);
    Scene loaded;
    // Both files exist now, and reading must prefer the one just saved over the old path.
    ReadSettingsFile(loaded.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED));
    EXPECT_EQ(loaded.AsValues(), kSample);
}

// The drive rule as this build answers it, whatever drives the PC has: the file in
// the application data is written and read.
TEST_F(SettingsFileWin32Test, EveryPcSavesAndReadsTheApplicationDataFile) {
    Scene saved(kSample);
    ASSERT_TRUE(WriteSettingsFile(saved.Fields()));
    EXPECT_EQ(ReadBytes(SettingsPath()), FormatSettings(saved.Fields()));
    Scene loaded;
    ReadSettingsFile(loaded.Fields());
    EXPECT_EQ(loaded.AsValues(), kSample);
}

// A failed save leaves the old bytes and no temporary file, and says why.
TEST_F(SettingsFileWin32Test, FailedSaveLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        // Prepares the failure; the return is the path whose old bytes must survive.
        fs::path (*make)(const fs::path& folder);
        const char* reason;  // how the message's reason begins
    };
    const Case cases[] = {
        {"write-protected file",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             WriteBytes(folder / "ZENUVA.DEF", kOldBytes);
             // The attribute is set last, since the bytes could not be written to a file already
             // read-only.
             SetFileAttributesW((folder / "ZENUVA.DEF").c_str(), FILE_ATTRIBUTE_READONLY);
             return folder / "ZENUVA.DEF";
         },
         "the file is read-only"},
        {"folder in the file's place",
         [](const fs::path& folder) {
             fs::create_directories(folder / "ZENUVA.DEF");
             // The file inside gives this case old bytes to check, and makes the folder one that a
             // plain delete would refuse.
             WriteBytes(folder / "ZENUVA.DEF" / "keep", kOldBytes);
             return folder / "ZENUVA.DEF" / "keep";
         },
         "it is a folder, not a file"},
        {"file in the folder's place",
         [](const fs::path& folder) {
             // An ordinary file takes the name of the Zenuva folder, so the folder cannot be
             // created and the save fails before it reaches the settings file.
             WriteBytes(folder, kOldBytes);
             return folder;
         },
         "cannot make its folder ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code error;
        // The first case leaves a read-only file, which would block the removal on the next line.
        // The errors are ignored because the path may not exist.
        SetFileAttributesW(SettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(Folder(), error);
        const fs::path kept = c.make(Folder());
        // Taken after the failure is prepared, so any extra name found later came from the save.
        // When a file stands in the folder's place there is nothing to list, and the set stays
        // empty.
        const std::set<std::string> beforeInFolder =
            fs::is_directory(Folder()) ? Entries(Folder()) : std::set<std::string>{};

        Scene scene(kSample);
        const SettingsSaveResult result =
            WriteSettingsFile(scene.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED));
        EXPECT_FALSE(result.saved);
        // The message carries the path as UTF-8, so the char8_t text is copied byte by byte into
        // an ordinary string for the comparison.
        const std::u8string name = SettingsPath().u8string();
        const std::string head =
            "cannot save the settings to " + std::string(name.begin(), name.end()) + ": ";
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        // What follows the reason's beginning, such as the detail after the open bracket, is left
        // open.
        EXPECT_EQ(SaveFailureMessage(result).rfind(head + c.reason, 0), 0u)
            << SaveFailureMessage(result);
        EXPECT_EQ(ReadBytes(kept), kOldBytes);
        if (fs::is_directory(Folder())) {
            EXPECT_EQ(Entries(Folder()), beforeInFolder);
        }
    }
}

TEST_F(SettingsFileWin32Test, FileThatCannotBeReadKeepsEveryField) {
    // A folder where the file should be is not a missing file: the old path is not
    // consulted either.
    fs::create_directories(SettingsPath());
    PlaceFile(OldPath(), kOldBytes);
    if (IsSkipped()) return;
    Scene scene;
    ReadSettingsFile(scene.Fields(), Drives(DRIVE_REMOVABLE, DRIVE_FIXED));
    // The old path holds readable numbers, so the defaults here show that reading stopped at the
    // folder.
    EXPECT_EQ(scene.AsValues(), kDefaults);
}

}  // namespace
