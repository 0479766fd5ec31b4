// Tests of reading a file in blocks and saving one whole, on POSIX systems, through
// real files in a temporary folder: exact bytes, the modes of new and replaced
// files and folders, what a read finds in the file's place, and saves that fail
// leaving the old bytes and no temporary file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "FileBytes.h"
#include "WholeFile.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder.
class WholeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zenuva-whole-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path File() const { return root_ / "file"; }

    fs::path root_;
};

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// What a read hands over, and how it ends.
struct ReadResult {
    ReadOutcome outcome;
    std::string bytes;
};

ReadResult ReadWhole(const fs::path& path, size_t maxBytes) {
    ReadResult result{ReadOutcome::Failed, {}};
    result.outcome = ReadFileBlocks(path, maxBytes, [&](std::string_view block) {
        result.bytes += block;
        return true;
    });
    return result;
}

TEST_F(WholeFileTest, ReadTellsWhatStandsInTheFilesPlace) {
    struct Case {
        const char* name;
        // Prepares the folder; the return is the path to read.
        fs::path (*make)(const fs::path& folder);
        ReadOutcome expected;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path& folder) { return folder / "file"; }, ReadOutcome::Missing},
        {"a file in its folder's place",
         [](const fs::path& folder) {
             WriteBytes(folder / "sub", "x");
             return folder / "sub" / "file";
         },
         ReadOutcome::Missing},
        {"a folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "file");
             return folder / "file";
         },
         ReadOutcome::Failed},
        // Reading must not wait for a writer that never comes.
        {"a FIFO",
         [](const fs::path& folder) {
             EXPECT_EQ(::mkfifo((folder / "file").c_str(), 0644), 0);
             return folder / "file";
         },
         ReadOutcome::Failed},
    };
    const fs::path folder = root_ / "folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        const ReadResult read = ReadWhole(c.make(folder), 100);
        EXPECT_EQ(read.outcome, c.expected);
        EXPECT_EQ(read.bytes, "");
    }
}

// A file larger than the read's limit hands over exactly the limit, whatever the
// blocks; a consumer that has had enough stops the read at once.
TEST_F(WholeFileTest, ReadHandsOverAtMostItsLimit) {
    std::string bytes;
    for (int i = 0; bytes.size() < 10000; ++i)
        bytes += std::to_string(i) + ' ';
    WriteBytes(File(), bytes);
    for (const size_t limit : {size_t{0}, size_t{1}, size_t{4095}, size_t{4097}, size_t{9999},
                               bytes.size(), bytes.size() + 1, size_t{1} << 20}) {
        SCOPED_TRACE(limit);
        const ReadResult read = ReadWhole(File(), limit);
        EXPECT_EQ(read.outcome, ReadOutcome::Read);
        EXPECT_EQ(read.bytes, bytes.substr(0, limit));
    }

    int blocks = 0;
    const auto enough = [&](std::string_view) {
        ++blocks;
        return false;
    };
    EXPECT_EQ(ReadFileBlocks(File(), bytes.size(), enough), ReadOutcome::Read);
    EXPECT_EQ(blocks, 1);
}

TEST_F(WholeFileTest, SaveWritesExactBytesAndMakesMissingFoldersPrivate) {
    const fs::path nested = root_ / "missing" / "config";
    using namespace std::string_literals;
    const std::string bytes = "line 1\r\nline 2\0 after a NUL\n"s;
    ASSERT_TRUE(SaveFileWhole(nested / "file", bytes));

    EXPECT_EQ(ReadBytes(nested / "file"), bytes);
    EXPECT_EQ(Entries(nested), std::set<std::string>{"file"});
    for (const fs::path& folder : {root_ / "missing", nested}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ModeOf(folder), 0700u);
    }
}

TEST_F(WholeFileTest, SaveReplacesALongerFileWhole) {
    WriteBytes(File(), std::string(1000, '7') + "\r\n1\r\n2\r\n");
    ASSERT_TRUE(SaveFileWhole(File(), "short\r\n"));
    EXPECT_EQ(ReadBytes(File()), "short\r\n");
}

TEST_F(WholeFileTest, NewFileModeFollowsTheUmask) {
    for (const auto& [mask, mode] : {std::pair{0022u, 0644u}, std::pair{0077u, 0600u}}) {
        SCOPED_TRACE(mask);
        fs::remove(File());
        const mode_t old = ::umask(mask);
        const bool saved = SaveFileWhole(File(), "new").saved;
        ::umask(old);
        ASSERT_TRUE(saved);
        EXPECT_EQ(ModeOf(File()), mode);
    }
}

// A save replaces the file whole, a new file in the old one's place, with the old
// one's mode rather than that of a new file.
TEST_F(WholeFileTest, SaveKeepsTheModeOfTheFileItReplaces) {
    const mode_t oldMask = ::umask(0022);
    for (const mode_t mode : {0600u, 0640u, 0664u, 0666u}) {
        SCOPED_TRACE(mode);
        WriteBytes(File(), "old bytes");
        ASSERT_EQ(::chmod(File().c_str(), mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(File().c_str(), &before), 0);

        EXPECT_TRUE(SaveFileWhole(File(), "new bytes"));

        struct stat after {};
        ASSERT_EQ(::stat(File().c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, mode);
        EXPECT_NE(after.st_ino, before.st_ino) << "the file was not replaced";
        EXPECT_EQ(ReadBytes(File()), "new bytes");
    }
    ::umask(oldMask);
}

// The save does not follow a symbolic link in the file's place: the link is
// replaced by the file, and what it pointed to keeps its bytes.
TEST_F(WholeFileTest, SaveReplacesALinkRatherThanItsTarget) {
    const fs::path target = root_ / "target";
    WriteBytes(target, "old bytes");
    fs::create_symlink(target, File());

    ASSERT_TRUE(SaveFileWhole(File(), "new bytes"));
    EXPECT_FALSE(fs::is_symlink(File()));
    EXPECT_EQ(ReadBytes(File()), "new bytes");
    EXPECT_EQ(ReadBytes(target), "old bytes");
}

// Makes every write past a few bytes fail with EFBIG, which stops root as well.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

constexpr std::string_view kOldBytes = "old bytes, to be kept";

// A failed save leaves the old bytes and no temporary file, and says why.
TEST_F(WholeFileTest, FailedSaveLeavesTheOldFileAndNoTemporary) {
    const std::string newBytes(1000, 'n');
    struct Case {
        const char* name;
        // Prepares the failure in the folder; the return is the path whose old
        // bytes must survive.
        fs::path (*make)(const fs::path& folder);
        bool limitFileSize;
        const char* reason;
    };
    const Case cases[] = {
        {"write fails partway",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             WriteBytes(folder / "file", kOldBytes);
             return folder / "file";
         },
         true, "File too large"},
        // Write-protected counts even for root, who could write it.
        {"write-protected file",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             WriteBytes(folder / "file", kOldBytes);
             fs::permissions(folder / "file", fs::perms::owner_read | fs::perms::group_read);
             return folder / "file";
         },
         false, "Permission denied"},
        {"folder in the file's place",
         [](const fs::path& folder) {
             fs::create_directories(folder / "file");
             WriteBytes(folder / "file" / "keep", kOldBytes);
             return folder / "file" / "keep";
         },
         false, "it is a folder, not a file"},
        {"file in the folder's place",
         [](const fs::path& folder) {
             WriteBytes(folder, kOldBytes);
             return folder;
         },
         false, "cannot make its folder (Not a directory)"},
    };
    const fs::path folder = root_ / "folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        const fs::path kept = c.make(folder);
        const std::set<std::string> before = Entries(root_);
        const std::set<std::string> beforeInFolder =
            fs::is_directory(folder) ? Entries(folder) : std::set<std::string>{};

        SaveResult result;
        if (c.limitFileSize) {
            const FileSizeLimit limit(16);
            result = SaveFileWhole(folder / "file", newBytes);
        } else {
            result = SaveFileWhole(folder / "file", newBytes);
        }

        EXPECT_FALSE(result.saved);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(ReadBytes(kept), kOldBytes);
        EXPECT_EQ(Entries(root_), before);
        if (fs::is_directory(folder)) {
            EXPECT_EQ(Entries(folder), beforeInFolder);
        }
    }
}

}  // namespace
