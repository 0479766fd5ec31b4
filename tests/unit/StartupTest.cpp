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
#include "CommandLineCases.h"
#include "Cursor.h"
#include "Entry.h"
#include "NativeWindowClass.h"
#include "Screen.h"
#include "WindowClass.h"
#include "Zenuva1.h"
#include "Zenuva2.h"

namespace {

// Each command line, alone on the display or beside a running copy's dialog window.
class RunModeTest
    : public ::testing::TestWithParam<std::tuple<CommandLineCase, bool /*copyRunning*/>> {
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
    const auto& [c, copyRunning] = GetParam();
    const bool runs = c.runs && !copyRunning;
    std::vector<std::string> storage{"zenuva"};
    storage.insert(storage.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());

    QWidget otherCopy;
    if (copyRunning) SetNativeWindowClass(otherCopy, kDialogWindowClass);

    TApplication application(argc, argv.data());
    // The event loop of a running saver ends only by its exit path; here the test
    // ends it as soon as it has started.
    if (runs) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    EXPECT_EQ(SaverMain(), 0);

    if (runs) {
        ASSERT_NE(Form1, nullptr);
        ASSERT_NE(Form2, nullptr);
        EXPECT_EQ(application.MainForm(), Form1);
        EXPECT_TRUE(Form1->Visible());
        EXPECT_FALSE(Form2->Visible());
        EXPECT_EQ(CursorDisplayCount(), -1);
        EXPECT_NE(FindWindowA(kDialogWindowClass, nullptr), 0u);
    } else {
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(Form2, nullptr);
        EXPECT_EQ(application.MainForm(), nullptr);
        EXPECT_EQ(CursorDisplayCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, RunModeTest,
                         ::testing::Combine(::testing::ValuesIn(kCommandLines), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_BesideRunningCopy" : "");
                         });

}  // namespace
