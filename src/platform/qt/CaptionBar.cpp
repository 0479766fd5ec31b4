// The caption bar as a child widget across the top of the form's window; the
// form's controls are placed below it (TControl::PlaceWindow adds its height).
#include "CaptionBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include "DisplayPlatform.h"
#include "WaylandDisplay.h"

namespace {

constexpr const char* kBarName = "zenuvaCaptionBar";
// The compositor draws the frame when it offers to (KWin, sway); Qt asks it to.
constexpr const char* kServerDecorations = "zxdg_decoration_manager_v1";
// Room above and below the title's text, in pixels.
constexpr int kTitlePadding = 6;

class CaptionBarWidget final : public QWidget {
  public:
    explicit CaptionBarWidget(QWidget& window) : QWidget(&window) {
        setObjectName(kBarName);
        setGeometry(0, 0, window.width(), fontMetrics().height() + 2 * kTitlePadding);
        window.installEventFilter(this);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const bool active = window()->isActiveWindow();
        painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Mid));
        painter.setPen(
            palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, window()->windowTitle());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }
    // Follows the window's width, title and activation.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Resize: resize(window()->width(), height()); break;
            case QEvent::WindowTitleChange:
            case QEvent::ActivationChange:
            case QEvent::FontChange: update(); break;
            default: break;
        }
        return false;
    }
};

}  // namespace

bool FormsDrawTheirOwnCaption() {
    static const bool own = OnWayland() && !WaylandCompositorOffers(kServerDecorations);
    return own;
}

void AddCaptionBar(QWidget& window) {
    if (CaptionBarHeight(window) > 0) return;
    auto* bar = new CaptionBarWidget(window);
    // Controls placed before the bar move below it with the window's bottom.
    for (QObject* child : window.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && control != bar && !control->isWindow())
            control->move(control->x(), control->y() + bar->height());
    }
    window.resize(window.width(), window.height() + bar->height());
    bar->show();
}

int CaptionBarHeight(const QWidget& window) {
    const auto* bar = window.findChild<QWidget*>(kBarName, Qt::FindDirectChildrenOnly);
    return bar ? bar->height() : 0;
}
