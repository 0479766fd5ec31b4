// A control's window as a Qt widget, and the tab order worked out from each
// parent's order of its controls.
#include "Control.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "CaptionBar.h"
#include "NativeWindow.h"

namespace {

constexpr const char* kTabOrderProperty = "zenuvaTabOrder";

// The controls below the container, depth first, each parent's in its tab order.
void CollectInTabOrder(QWidget* container, std::vector<QWidget*>& chain) {
    std::vector<QWidget*> children;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->property(kTabOrderProperty).isValid()) children.push_back(w);
    }
    std::stable_sort(children.begin(), children.end(), [](QWidget* a, QWidget* b) {
        return a->property(kTabOrderProperty).toInt() < b->property(kTabOrderProperty).toInt();
    });
    for (QWidget* w : children) {
        if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        CollectInTabOrder(w, chain);
    }
}

void ApplyTabOrder(QWidget* window) {
    std::vector<QWidget*> chain;
    CollectInTabOrder(window, chain);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace

TControl::TControl(const TControlParent& parent, NativeWindow* window)
    : TComponent(parent.Owner()), form_(parent.Form()), window_(window) {
    window_->Widget().setProperty(kTabOrderProperty, tabOrder_);
}

TControl::~TControl() {
    // Controls inside this one live in its window: they go first.
    DestroyComponents();
    delete window_;
}

void TControl::PlaceWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
    // A form's own caption bar takes the top of its window: its controls go below.
    QWidget& widget = window_->Widget();
    const QWidget* container = widget.parentWidget();
    const int captionHeight = container && container->isWindow() ? CaptionBarHeight(*container) : 0;
    widget.setGeometry(x, y + captionHeight, width, height);
}

void TControl::SetTabOrder(int32_t order) {
    tabOrder_ = order;
    window_->Widget().setProperty(kTabOrderProperty, order);
    ApplyTabOrder(window_->Widget().window());
}

QWidget& WidgetOf(const TControl& control) { return control.Window().Widget(); }
