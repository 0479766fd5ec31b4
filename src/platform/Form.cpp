#include "Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include "VirtualKeys.h"
#include "WindowClass.h"

namespace {

TShiftState ShiftFrom(Qt::KeyboardModifiers m) {
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    return s;
}

// A Tab with neither Alt nor Ctrl held belongs to focus navigation: it moves the
// focus between controls and never reaches the form's key handler.
bool IsFocusNavigation(const QKeyEvent& e) {
    const bool tab = e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab;
    return tab && !(e.modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

}  // namespace

class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {
        setFocusPolicy(Qt::StrongFocus);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != this) return false;
        // Qt offers a key to the focused widget first, then to its parents: act on
        // the first offer only, so that each press is seen once.
        QWidget* firstReceiver = focusWidget() ? focusWidget() : this;
        if (widget != firstReceiver) return false;
        if (widget != this && !form_.KeyPreview()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsFocusNavigation(*key) || !form_.OnKeyDown) return false;
        uint16_t code = VirtualKeyFromQtKey(key->key());
        form_.OnKeyDown(&form_, code, ShiftFrom(key->modifiers()));
        return false;
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!form_.OnMouseDown) return;
        const TMouseButton button = event->button() == Qt::RightButton    ? mbRight
                                    : event->button() == Qt::MiddleButton ? mbMiddle
                                                                          : mbLeft;
        const QPoint p = event->position().toPoint();
        form_.OnMouseDown(&form_, button, ShiftFrom(event->modifiers()), p.x(), p.y());
    }

private:
    TForm& form_;
};

struct TForm::Impl {
    explicit Impl(TForm& form) : window(form) {}
    FormWindow window;
};

TForm::TForm(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>(*this)) {
    d->window.setAutoFillBackground(true);
    SetColor(color_);
}

TForm::~TForm() {
    // The controls' widgets live inside the window: they go first.
    DestroyComponents();
}

QWidget* TForm::Widget() const { return &d->window; }

void TForm::SetCaption(const std::string& caption) {
    d->window.setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (d->window.isVisible()) ApplyWindowState();
}

void TForm::SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    d->window.setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
}

void TForm::SetColor(TColor colour) {
    color_ = colour;
    QPalette palette = d->window.palette();
    palette.setColor(QPalette::Window, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    d->window.setPalette(palette);
}

void TForm::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        d->window.hide();
}

bool TForm::Visible() const { return d->window.isVisible(); }

void TForm::Show() {
    ApplyWindowState();
    d->window.raise();
    d->window.activateWindow();
}

void TForm::ApplyWindowState() {
    QWidget& w = d->window;
    switch (windowState_) {
        case wsMinimized:
            w.showMinimized();
            break;
        case wsMaximized:
            if (borderStyle_ == bsNone) {
                // Frameless, the primary screen's geometry, then full screen: the one
                // combination that covers the whole screen and takes the keyboard
                // both with and without a window manager.
                w.setWindowFlag(Qt::FramelessWindowHint, true);
                w.setGeometry(QGuiApplication::primaryScreen()->geometry());
                w.showFullScreen();
            } else {
                w.showMaximized();
            }
            break;
        case wsNormal:
            w.show();
            break;
    }
}

void TForm::Close() { d->window.close(); }

void TForm::SetWindowClassName(const char* className) {
    SetNativeWindowClass(d->window, className);
}
