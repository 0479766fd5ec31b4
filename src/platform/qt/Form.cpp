// A form as a top-level Qt widget: its window state and style, key preview
// through an event filter, and its pointer movements and presses.
#include "Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

#include "AltKey.h"
#include "Application.h"
#include "CaptionBar.h"
#include "CaptionButtons.h"
#include "DesktopScale.h"
#include "FontSubstitutes.h"
#include "GuiThreadTurns.h"
#include "InputHold.h"
#include "NativeWindow.h"
#include "NativeWindowClass.h"
#include "PointerMoves.h"
#include "PointerPixel.h"
#include "PointerRepick.h"
#include "ScreenChanges.h"
#include "ScreenResolution.h"
#include "ShiftState.h"

namespace {

// A Tab with neither Alt nor Ctrl held belongs to focus navigation: it moves the
// focus between controls and never reaches the form's key handler.
bool IsFocusNavigation(const QKeyEvent& e) {
    const bool tab = e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab;
    return tab && !(e.modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

}  // namespace

class FormWindow final : public NativeWidget<QWidget> {
  public:
    explicit FormWindow(TForm& form) : form_(form) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        qApp->installEventFilter(this);
        NotePointerPositions();
    }

    // Where the pointer is when the form appears counts as seen: while the form
    // holds the pointer no enter event tells it, and a press there must not be
    // taken for a movement.
    void NotePointerSeen() { moves_.Seen(QCursor::pos()); }

    // Shows the colour as the window's background.
    void ShowColor(TColor colour) {
        unshownColor_.reset();
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, ToQColor(colour));
        setPalette(palette);
    }
    // Keeps the colour, set in another thread's turn, for the next paint of the
    // window, if a child covers all of it: the background cannot be seen, and the
    // GUI thread need not wake to show it. False where the background shows.
    bool KeepWhileCovered(TColor colour) {
        if (!CoveredByChild()) return false;
        unshownColor_ = colour;
        return true;
    }

  protected:
    // The background was filled from the palette: a colour kept since is painted
    // over it, and becomes the palette after the paint.
    void paintEvent(QPaintEvent* event) override {
        if (!unshownColor_) return;
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.fillRect(r, ToQColor(*unshownColor_));
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (unshownColor_) ShowColor(*unshownColor_);
            },
            Qt::QueuedConnection);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (!key || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != this) return TakeStrayKey(*event);
        if (event->type() != QEvent::KeyPress) return false;
        // Qt offers a key to the focused widget first, then to its parents: act on
        // the first offer only, so that each press is seen once.
        QWidget* firstReceiver = focusWidget() ? focusWidget() : this;
        if (widget != firstReceiver) return false;
        if (widget != this && !form_.KeyPreview()) return false;
        auto* press = static_cast<QKeyEvent*>(event);
        if (IsFocusNavigation(*press) || !form_.OnKeyDown) return false;
        uint16_t code = VirtualKeyOf(*press);
        form_.OnKeyDown(&form_, code, ShiftFrom(press->modifiers()));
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

    void enterEvent(QEnterEvent* event) override { moves_.Seen(PointerPixelOf(*event)); }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint global = PointerPixelOf(*event);
        if (moves_.MovedTo(global)) form_.ReportMouseMoveAt(global.x(), global.y());
    }
    // Some window managers draw every caption button and act on it, whatever the
    // form offers. A minimize the form does not offer is its close request, which
    // the form may turn into its own way of going away; any other state the form
    // did not ask for is undone, the form coming back in its own state with the
    // focus. Either way nothing is left minimized out of the user's reach.
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange) return;
        // Answered as it came: the window manager may change the state again
        // meanwhile (openbox minimizes a dialog with the saver, and brings the
        // dialog back with the saver too).
        const Qt::WindowStates unasked = UnaskedState();
        if (unasked != Qt::WindowNoState)
            QMetaObject::invokeMethod(
                this, [this, unasked] { AnswerUnaskedState(unasked); }, Qt::QueuedConnection);
    }
    void closeEvent(QCloseEvent* event) override {
        bool canClose = true;
        if (form_.OnCloseQuery) form_.OnCloseQuery(&form_, canClose);
        if (canClose)
            QWidget::closeEvent(event);
        else
            event->ignore();
    }

  private:
    // A shown stay-on-top form (the dialog) owns the keyboard. A Wayland
    // compositor may leave the keys with the window it had given them to (sway
    // keeps them on a full-screen window while a new window opens over it), so a
    // key reaching another window of the program goes to the form's focused
    // control, as if the form had the keyboard. True when the key was taken.
    bool TakeStrayKey(const QEvent& event) {
        if (form_.FormStyle() != fsStayOnTop || !isVisible()) return false;
        // A form that never had the keyboard has no focused control yet: the
        // first of its focus chain is, as activating it would make it.
        if (!focusWidget()) focusNextPrevChild(true);
        const std::unique_ptr<QEvent> copy(event.clone());
        QCoreApplication::sendEvent(focusWidget() ? focusWidget() : this, copy.get());
        return true;
    }

    static QColor ToQColor(TColor colour) {
        return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
    }

    // Whether a visible child that paints every pixel of its own covers the whole
    // window. Read in another thread's turn, while the GUI thread waits.
    bool CoveredByChild() const {
        const QRect all = rect();
        for (const QObject* child : children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (widget && !widget->isWindow() && widget->isVisible() &&
                widget->testAttribute(Qt::WA_OpaquePaintEvent) && widget->geometry().contains(all))
                return true;
        }
        return false;
    }

    // The minimized or maximized state the window is in without the form having
    // asked for it or offering its button.
    Qt::WindowStates UnaskedState() const {
        if (!isVisible()) return Qt::WindowNoState;
        Qt::WindowStates unasked = Qt::WindowNoState;
        if (isMinimized() && form_.WindowState() != wsMinimized && !form_.Offers(biMinimize))
            unasked |= Qt::WindowMinimized;
        if (isMaximized() && form_.WindowState() != wsMaximized && !form_.Offers(biMaximize))
            unasked |= Qt::WindowMaximized;
        return unasked;
    }

    void AnswerUnaskedState(Qt::WindowStates unasked) {
        if (!isVisible()) return;
        // Closed straight from the minimized state: shown again first, the form
        // would take the focus that its going away must leave to the main form.
        if (unasked.testFlag(Qt::WindowMinimized) && form_.OnCloseQuery) {
            close();
            if (!isVisible()) return;
        }
        setWindowState(windowState() & ~unasked);
        form_.Show();
    }

    TForm& form_;
    PointerMoves moves_;
    // The form's colour, where the window is yet to show it.
    std::optional<TColor> unshownColor_;
};

struct TForm::Impl {
    explicit Impl(TForm& form) : window(form) {}

    FormWindow window;
    // Whether the GUI thread is yet to show the latest colour.
    bool colorQueued = false;
};

TForm::TForm(TComponent* owner) : TComponent(owner), d(std::make_unique<Impl>(*this)) {
    d->window.setAutoFillBackground(true);
    SetColor(color_);
}

TForm::~TForm() {
    ForgetInputHoldFor(*this);
    // The controls' widgets live inside the window: they go first.
    DestroyComponents();
}

NativeWindow& TForm::Window() const { return d->window; }

QWidget& WidgetOf(const TForm& form) { return form.Window().Widget(); }

void TForm::SetCaption(const std::string& caption) {
    d->window.setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }

void TForm::ApplyWindowFlags() {
    QWidget& w = d->window;
    Qt::WindowFlags flags = w.windowFlags();
    // A stay-on-top form is a dialog of the main form. Only a dialog is marked
    // transient for its owner, and window managers go by that mark: they stack
    // it above the owner even when that is full screen, and give it the focus
    // that a full-screen window would otherwise keep from a new window.
    const Qt::WindowType type = formStyle_ == fsStayOnTop ? Qt::Dialog : Qt::Window;
    flags = (flags & ~Qt::WindowType_Mask) | type;
    flags.setFlag(Qt::WindowStaysOnTopHint, formStyle_ == fsStayOnTop);
    // Without the customize hint the window manager adds the buttons it likes.
    const bool allIcons = borderIcons_ == (biSystemMenu | biMinimize | biMaximize);
    flags.setFlag(Qt::CustomizeWindowHint, !allIcons);
    flags.setFlag(Qt::WindowTitleHint, !allIcons);
    flags.setFlag(Qt::WindowSystemMenuHint, (borderIcons_ & biSystemMenu) != 0);
    flags.setFlag(Qt::WindowCloseButtonHint, (borderIcons_ & biSystemMenu) != 0);
    flags.setFlag(Qt::WindowMinimizeButtonHint, (borderIcons_ & biMinimize) != 0);
    flags.setFlag(Qt::WindowMaximizeButtonHint, (borderIcons_ & biMaximize) != 0);
    // Where the form draws its caption bar itself, the window has no other frame.
    const bool ownCaption = borderStyle_ != bsNone && FormsDrawTheirOwnCaption();
    if (ownCaption) {
        flags.setFlag(Qt::FramelessWindowHint, true);
        AddCaptionBar(w);
    }
    if (flags == w.windowFlags()) return;
    w.setWindowFlags(flags);
    // New flags may give the form a new native window, which must carry the class too.
    if (!windowClassName_.empty()) SetNativeWindowClass(w, windowClassName_.c_str());
}

void TForm::SetPosition(int32_t left, int32_t top) { d->window.move(left, top); }

void TForm::SetClientSize(int32_t width, int32_t height) {
    d->window.resize(ScaleToScreen(width), ScaleToScreen(height) + CaptionBarHeight(d->window));
}

void TForm::SetFont(const std::string& name, int32_t pixelHeight) {
    d->window.setFont(FontOf(name, ScaleToScreen(pixelHeight)));
}

void TForm::SetColor(TColor colour) {
    color_ = colour;
    // Only the GUI thread may change the window: set in another thread's turn
    // (the timer's), the colour waits for the window's next paint where a child
    // covers the window, else for the event loop, woken for it once.
    if (GuiThreadTurns::InOtherThreadsTurn()) {
        if (d->window.KeepWhileCovered(colour) || d->colorQueued) return;
        d->colorQueued = true;
        QMetaObject::invokeMethod(
            &d->window,
            [this] {
                d->colorQueued = false;
                d->window.ShowColor(color_);
            },
            Qt::QueuedConnection);
        return;
    }
    d->window.ShowColor(colour);
}

void TForm::SetVisible(bool visible) {
    if (visible) {
        Show();
        return;
    }
    const bool wasActive = d->window.isActiveWindow();
    d->window.hide();
    UpdateInputHold();
    // Without a window manager no one else hands the keyboard on, and it would go
    // to no window of the program at all.
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (wasActive && main && main != this && main->Visible()) main->SetFocus();
}

bool TForm::Visible() const { return d->window.isVisible(); }

void TForm::Show() {
    // A stay-on-top form belongs to the main form, as a dialog to its window.
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (formStyle_ == fsStayOnTop && main && main != this && d->window.windowHandle())
        d->window.windowHandle()->setTransientParent(WidgetOf(*main).windowHandle());
    d->window.NotePointerSeen();
    // A form closed while minimized by a window manager comes back in its own state.
    if (d->window.isMinimized() && windowState_ != wsMinimized)
        d->window.setWindowState(d->window.windowState() & ~Qt::WindowMinimized);
    // Only a window that exists already: asking for its id would make it.
    if (borderStyle_ != bsNone && d->window.testAttribute(Qt::WA_WState_Created))
        OfferOnlyCaptionButtons(static_cast<uint32_t>(d->window.winId()),
                                {Offers(biSystemMenu), Offers(biMinimize), Offers(biMaximize)});
    ApplyWindowState();
    d->window.raise();
    d->window.activateWindow();
    UpdateInputHold();
}

void TForm::ApplyWindowState() {
    QWidget& w = d->window;
    switch (windowState_) {
        case wsMinimized: w.showMinimized(); break;
        case wsMaximized:
            if (borderStyle_ == bsNone) {
                // Frameless, the primary screen's geometry, then full screen: the one
                // combination that covers the whole screen and takes the keyboard
                // both with and without a window manager.
                w.setWindowFlag(Qt::FramelessWindowHint, true);
                w.setGeometry(QGuiApplication::primaryScreen()->geometry());
                FollowScreenChanges(w);
                RepickPointerAfterFirstFrame(w);
                w.showFullScreen();
            } else {
                w.showMaximized();
            }
            break;
        case wsNormal: w.show(); break;
    }
}

void TForm::ReportMouseMoveAt(int32_t screenX, int32_t screenY) {
    if (!OnMouseMove) return;
    // In the scene's pixels, which the desktop's scale enlarges.
    const QPoint p = d->window.mapFromGlobal(QPoint(screenX, screenY));
    const int32_t scale = DesktopScale();
    OnMouseMove(this, 0, ScenePixelOf(p.x(), scale), ScenePixelOf(p.y(), scale));
}

void TForm::Close() { d->window.close(); }

void TForm::SetFocus() {
    d->window.raise();
    d->window.activateWindow();
}

void TForm::SetWindowClassName(const char* className) {
    windowClassName_ = className;
    SetNativeWindowClass(d->window, className);
}
