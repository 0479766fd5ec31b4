// When the changes drawn in a handler reach the screen: after the handler has
// returned, without the caller flushing, both in the running event loop and in
// one pass of it that does not wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "Image.h"

namespace {

constexpr int32_t kSide = 16;

struct Drawn {
    Drawn() {
        image.SetWidth(kSide);
        image.SetHeight(kSide);
        image.Canvas().FillRect({0, 0, kSide, kSide});
        image.FlushChanges();
    }
    void DrawOnePixel() { image.Canvas().SetPixel(3, 4, clWhite); }
    TImage image{nullptr};
};

TEST(FlushTest, AChangeDrawnInAHandlerIsSentBeforeTheLoopRunsTheNextOne) {
    Drawn d;
    const int64_t before = d.image.PixelsSent();
    int64_t sentThen = -1;
    bool pendingThen = true;
    QEventLoop loop;
    QTimer::singleShot(0, [&] { d.DrawOnePixel(); });
    // Later, so the loop goes to sleep in between.
    QTimer::singleShot(30, [&] {
        sentThen = d.image.PixelsSent() - before;
        pendingThen = !d.image.PendingChanges().IsEmpty();
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(sentThen, 1);
    EXPECT_FALSE(pendingThen);
}

TEST(FlushTest, OnePassOfTheLoopSendsWhatWasDrawnBeforeIt) {
    Drawn d;
    const int64_t before = d.image.PixelsSent();
    d.DrawOnePixel();
    EXPECT_EQ(d.image.PixelsSent(), before) << "nothing goes out while a handler may still draw";
    QCoreApplication::processEvents();
    EXPECT_EQ(d.image.PixelsSent() - before, 1);
    EXPECT_TRUE(d.image.PendingChanges().IsEmpty());
}

}  // namespace
