#include "Application.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <iostream>

#include "Cursor.h"
#include "Form.h"

TApplication* Application = nullptr;

struct TApplication::Gui {
    Gui(int& argc, char** argv) : app(argc, argv) {}
    QApplication app;
};

namespace {

// Qt aborts when its X11 platform cannot reach a display; find out first, so that
// the failure is an exception the entry can report like any other.
bool DisplayReachable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return true;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool ok = !xcb_connection_has_error(c);
    xcb_disconnect(c);
    return ok;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr), argc_(argc), argv_(argv), arguments_(argv, argv + argc) {
    Application = this;
}

TApplication::~TApplication() {
    // Forms and their windows go before the toolkit they live in.
    DestroyComponents();
    delete gui_;
    if (Application == this) Application = nullptr;
}

void TApplication::StartGui() {
    if (gui_ || qApp) return;
    if (!DisplayReachable()) throw Exception("Cannot connect to the X display");
    // The saver paints in device pixels 1:1; the dialog scales its own layout.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QCoreApplication::setApplicationName("zenuva");
    // A window of its own for the saver's surface, and no others beside it.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    gui_ = new Gui(argc_, argv_);
    ApplyCursorDisplayCount();
    if (icon_) QApplication::setWindowIcon(QIcon(QPixmap(icon_)));
}

void TApplication::SetIcon(const char* const* xpm) {
    icon_ = xpm;
    if (qApp) QApplication::setWindowIcon(QIcon(QPixmap(icon_)));
}

void TApplication::Adopt(TForm* form) {
    if (!mainForm_) mainForm_ = form;
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    QApplication::exec();
}

void TApplication::ShowException(const std::exception& e) {
    std::cerr << "zenuva: " << e.what() << std::endl;
    if (qApp) QMessageBox::critical(nullptr, QCoreApplication::applicationName(), e.what());
}
