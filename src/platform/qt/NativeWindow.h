// The toolkit's window behind a form or a control. The public headers only name
// NativeWindow and the per-control window classes; this layer defines them as
// widgets, so that the code over them and the tests reach the widget typed.
#pragma once

#include <QWidget>

class TControl;
class TForm;

class NativeWindow {
  public:
    virtual ~NativeWindow() = default;
    virtual QWidget& Widget() = 0;
};

// A widget of class W that is also the window of a form or control.
template <class W>
class NativeWidget : public W, public NativeWindow {
  public:
    using W::W;
    QWidget& Widget() override { return *this; }
};

// The widget of a form or control.
QWidget& WidgetOf(const TForm& form);
QWidget& WidgetOf(const TControl& control);
