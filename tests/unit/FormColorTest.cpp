// A form's colour set by a timer's tick, which may run on a thread of its own:
// the window shows it wherever its background can be seen, and where a child
// covers all of the window the colour waits for the window to be painted.
#include <gtest/gtest.h>

#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>

#include "Form.h"
#include "Image.h"
#include "NativeWindow.h"
#include "Timer.h"

namespace {

using namespace std::chrono_literals;

constexpr int32_t kWidth = 120, kHeight = 80;
constexpr TColor kTickColour = 0x00203040;  // 0x00BBGGRR
const QString kTickColourName = "#403020";  // #RRGGBB

// Runs the event loop until a timer's first tick has set the form's colour, and
// a little after.
void SetColourInATick(TForm& form) {
    TTimer timer(nullptr);
    bool ticked = false;
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        if (ticked) return;
        ticked = true;
        form.SetColor(kTickColour);
    };
    QEventLoop loop;
    QTimer::singleShot(300ms, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(ticked);
    timer.SetEnabled(false);
}

QString Background(const TForm& form) {
    return WidgetOf(form).palette().color(QPalette::Window).name();
}

struct ShownForm {
    ShownForm() {
        form.SetClientSize(kWidth, kHeight);
        form.Show();
    }
    TForm form{nullptr};
};

TEST(FormColorTest, ATicksColourIsTheWindowsBackgroundWhereThatShows) {
    ShownForm f;
    SetColourInATick(f.form);
    EXPECT_EQ(f.form.Color(), kTickColour);
    EXPECT_EQ(Background(f.form), kTickColourName);
}

TEST(FormColorTest, BehindAChildCoveringTheWindowATicksColourShowsWhenTheWindowIsPainted) {
    ShownForm f;
    auto* image = new TImage(&f.form);
    image->SetWidth(kWidth);
    image->SetHeight(kHeight);
    image->SetVisible(true);
    const QString before = Background(f.form);

    SetColourInATick(f.form);
    EXPECT_EQ(f.form.Color(), kTickColour);
    // The GUI thread was not woken for a colour that cannot be seen.
    EXPECT_EQ(Background(f.form), before);

    // Uncovered, the window is painted in the new colour at once, and its palette
    // follows.
    image->SetVisible(false);
    const QImage painted = WidgetOf(f.form).grab().toImage();
    EXPECT_EQ(painted.pixelColor(kWidth / 2, kHeight / 2).name(), kTickColourName);
    QEventLoop loop;
    QTimer::singleShot(50ms, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(Background(f.form), kTickColourName);
}

}  // namespace
