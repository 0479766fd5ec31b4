// The idle reference for bench/cpu.sh: a full-screen frameless black window with a
// precise 60 ms timer that does nothing, so that what the toolkit and the X server
// cost at the saver's tick rate can be set beside what the saver costs. Any key
// ends it, as it ends the saver.
#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kTickMilliseconds = 60;

class IdleWindow final : public QWidget {
  public:
    IdleWindow() {
        setWindowFlag(Qt::FramelessWindowHint);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);
        setAutoFillBackground(true);
    }

  protected:
    void keyPressEvent(QKeyEvent* /*event*/) override { QApplication::quit(); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    IdleWindow window;
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    window.activateWindow();

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    timer.start(kTickMilliseconds);
    return QApplication::exec();
}
