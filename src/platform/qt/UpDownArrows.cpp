// The arrow control's window over the toolkit: two arrow buttons that feed the
// stepping rule their clicks.
#include "UpDown.h"

#include <QResizeEvent>
#include <QToolButton>
#include <QWidget>
#include <tuple>

#include "NativeWindow.h"

// Two arrow buttons splitting the control's width between them. They never take
// the keyboard focus: the control is worked with the pointer only.
class UpDownWindow final : public NativeWidget<QWidget> {
  public:
    UpDownWindow(TUpDown& control, QWidget* parent) : NativeWidget(parent) {
        for (auto [button, arrow, type] : {std::tuple{&left_, Qt::LeftArrow, btPrev},
                                           std::tuple{&right_, Qt::RightArrow, btNext}}) {
            *button = new QToolButton(this);
            (*button)->setArrowType(arrow);
            (*button)->setFocusPolicy(Qt::NoFocus);
            // Held down, an arrow repeats its step, each repeat a click of its own.
            // The step comes with the click, not the press: a quick second press
            // also arrives as a double click, which presses the button again.
            (*button)->setAutoRepeat(true);
            QObject::connect(*button, &QToolButton::clicked,
                             [&control, type = type] { control.Click(type); });
        }
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        const int half = event->size().width() / 2;
        left_->setGeometry(0, 0, half, event->size().height());
        right_->setGeometry(half, 0, event->size().width() - half, event->size().height());
    }

  private:
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
};

TUpDown::TUpDown(const TControlParent& parent)
    : TControlOf(parent, new UpDownWindow(*this, &parent.Container().Widget())) {}
