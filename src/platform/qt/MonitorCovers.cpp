// Black windows over the other monitors, made anew whenever the set of monitors
// changes, and handing their pointer movements on to the form.
#include "MonitorCovers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <vector>

#include "AltKey.h"
#include "DisplayPlatform.h"
#include "Form.h"
#include "NativeWindow.h"
#include "PointerMoves.h"
#include "PointerPixel.h"
#include "PointerRepick.h"
#include "ShiftState.h"

namespace {

class CoverWindow final : public QWidget {
  public:
    CoverWindow(TForm& form, QScreen* screen)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), form_(form) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
        setMouseTracking(true);
        // On Wayland the compositor sizes a full-screen window: a size set here
        // would match its answer, and the window, never repainted for it, would
        // not be shown.
        if (!OnWayland()) setGeometry(screen->geometry());
        winId();
        windowHandle()->setScreen(screen);
        RepickPointerAfterFirstFrame(*this);
        // Full screen, and without taking the focus from the scene.
        setWindowState(Qt::WindowFullScreen);
        setVisible(true);
    }

  protected:
    // A cover asks not to take the focus, yet a Wayland compositor gives it the
    // keyboard after a click on it: its keys are the form's.
    void keyPressEvent(QKeyEvent* event) override {
        form_.ReportKeyDown(VirtualKeyOf(*event), ShiftFrom(event->modifiers()));
    }
    void enterEvent(QEnterEvent* event) override { moves_.Seen(Global(*event)); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint global = Global(*event);
        if (moves_.MovedTo(global)) form_.ReportMouseMoveAt(global.x(), global.y());
    }

  private:
    // The cover fills its monitor: a point on it in the desktop's coordinates is
    // the monitor's place plus the point's. On Wayland, where no client learns
    // where its windows stand, that is the one frame all monitors share.
    QPoint Global(const QSinglePointEvent& event) const {
        const QScreen* monitor = screen();
        const QPoint local = PointerPixelOf(event) - mapToGlobal(QPoint(0, 0));
        return (monitor ? monitor->geometry().topLeft() : QPoint()) + local;
    }

    TForm& form_;
    PointerMoves moves_;
};

class Covers final : public QObject {
  public:
    explicit Covers(TForm& form) : QObject(qApp), form_(form) {
        auto* app = static_cast<QGuiApplication*>(QGuiApplication::instance());
        connect(app, &QGuiApplication::screenAdded, this, [this] { Rebuild(); });
        connect(app, &QGuiApplication::screenRemoved, this, [this] { Rebuild(); });
        connect(app, &QGuiApplication::primaryScreenChanged, this, [this] { Rebuild(); });
        // The scene's window learns its monitor only once the display has placed
        // it (on X11 after its first move to the primary, on Wayland where the
        // compositor shows it): until then it names the monitor at the origin.
        if (const QWindow* scene = WidgetOf(form_).windowHandle())
            connect(scene, &QWindow::screenChanged, this, [this] { Rebuild(); });
        Rebuild();
    }

  private:
    void Rebuild() {
        covers_.clear();
        // The monitor the scene is on; the rest are covered.
        const QWindow* scene = WidgetOf(form_).windowHandle();
        const QScreen* sceneScreen = scene ? scene->screen() : QGuiApplication::primaryScreen();
        for (QScreen* screen : QGuiApplication::screens()) {
            disconnect(screen, nullptr, this, nullptr);
            connect(screen, &QScreen::geometryChanged, this, [this] { Rebuild(); });
            if (screen != sceneScreen)
                covers_.push_back(std::make_unique<CoverWindow>(form_, screen));
        }
    }

    TForm& form_;
    std::vector<std::unique_ptr<CoverWindow>> covers_;
};

}  // namespace

void CoverOtherMonitors(TForm& form) {
    static Covers* covers = nullptr;
    if (!covers) covers = new Covers(form);
}
