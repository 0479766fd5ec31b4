// The run modes: the first argument decides whether the saver runs, and a window
// of the dialog's class (a running copy) keeps it from starting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "Application.h"
#include "Cursor.h"
#include "Entry.h"
#include "NativeWindowClass.h"
#include "Screen.h"
#include "WindowClass.h"
#include "Zenuva1.h"
#include "Zenuva2.h"

namespace {

struct RunCase {
    const char* name;
    std::vector<std::string> args;
    bool dialogWindowPresent;
    bool runs;
};

class RunModeTest : public ::testing::TestWithParam<RunCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(configHome_.isValid());
        setenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit().constData(), 1);
        Screen->SetSize(320, 200);
    }
    void TearDown() override {
        while (CursorDisplayCount() < 0)
            ShowCursor(true);
        Form1 = nullptr;
        Form2 = nullptr;
        Screen->SetSize(0, 0);
    }
    QTemporaryDir configHome_;
};

TEST_P(RunModeTest, DecidesWhetherTheSaverRuns) {
    const RunCase& c = GetParam();
    std::vector<std::string> storage{"zenuva"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());

    QWidget otherCopy;
    if (c.dialogWindowPresent) SetNativeWindowClass(otherCopy, "TForm2");

    TApplication application(argc, argv.data());
    // The event loop of a running saver ends only by its exit path; here the test
    // ends it as soon as it has started.
    if (c.runs) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(SaverMain(), 0);

    if (c.runs) {
        ASSERT_NE(Form1, nullptr);
        ASSERT_NE(Form2, nullptr);
        EXPECT_EQ(application.MainForm(), Form1);
        EXPECT_TRUE(Form1->Visible());
        EXPECT_FALSE(Form2->Visible());
        EXPECT_EQ(CursorDisplayCount(), -1);
        EXPECT_EQ(FindWindowA("TForm2", nullptr) != 0, true);
    } else {
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(Form2, nullptr);
        EXPECT_EQ(application.MainForm(), nullptr);
        EXPECT_EQ(CursorDisplayCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, RunModeTest,
                         ::testing::Values(RunCase{"SlashS", {"/s"}, false, true},
                                           RunCase{"DashS", {"-s"}, false, true},
                                           RunCase{"SlashSWithMore", {"/s", "extra"}, false, true},
                                           RunCase{"NoArgument", {}, false, false},
                                           RunCase{"UpperSlashS", {"/S"}, false, false},
                                           RunCase{"UpperDashS", {"-S"}, false, false},
                                           RunCase{"SwitchWithMore", {"/sx"}, false, false},
                                           RunCase{"SwitchSecond", {"foo", "/s"}, false, false},
                                           RunCase{"Empty", {""}, false, false},
                                           RunCase{"ConfigureMode", {"/c"}, false, false},
                                           RunCase{"RunningCopy", {"/s"}, true, false},
                                           RunCase{"RunningCopyDash", {"-s"}, true, false},
                                           RunCase{"NoSwitchBesideCopy", {"/p"}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
