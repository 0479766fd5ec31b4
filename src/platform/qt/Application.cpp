// The application on Qt: the toolkit started on demand at the first form, the
// event loop, and errors shown on stderr and in a message box.
#include "Application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <array>
#include <iostream>

#include "Cursor.h"
#include "DisplayLoss.h"
#include "DisplayPlatform.h"
#include "Form.h"
#include "QuietToolkit.h"

// The toolkit is given only the program's name: whatever follows the switch on the
// command line is ignored, never taken as a toolkit option (-display, -platform,
// -style, -reverse...). ParamStr still reads the whole command line.
struct TApplication::Gui {
    explicit Gui(char* programName) : argv{programName, nullptr}, app(argc, argv.data()) {}
    int argc = 1;
    std::array<char*, 2> argv;
    QApplication app;
};

namespace {

// The saver's surface is the screen's device pixels 1:1 whatever scaling the
// desktop asks of Qt (a global or per-screen factor, or one from Xft.dpi); the
// dialog scales its own 120-dpi layout by the screen's logical DPI.
void SwitchOffToolkitScaling() {
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

// The name Qt gets for the program when the command line has none at all.
char fallbackProgramName[] = "zenuva";

}  // namespace

TApplication::~TApplication() {
    // Forms and their windows go before the toolkit they live in.
    DestroyComponents();
    delete gui_;
    if (Application == this) Application = nullptr;
}

void TApplication::StartGui() {
    if (gui_ || qApp) return;
    ChooseDisplayPlatform();
    SwitchOffToolkitScaling();
    DropHarmlessToolkitWarnings();
    QCoreApplication::setApplicationName("zenuva");
    // A window of its own for the saver's surface, and no others beside it.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    gui_ = new Gui(programName_ ? programName_ : fallbackProgramName);
    EndQuietlyWhenDisplayLost();
    ApplyCursorDisplayCount();
    if (icon_) QApplication::setWindowIcon(QIcon(QPixmap(icon_)));
}

void TApplication::SetIcon(const char* const* xpm) {
    icon_ = xpm;
    if (qApp) QApplication::setWindowIcon(QIcon(QPixmap(icon_)));
}

void TApplication::RunEventLoop() { QApplication::exec(); }

void TApplication::ShowException(const std::exception& e) {
    std::cerr << "zenuva: " << e.what() << std::endl;
    if (qApp) QMessageBox::critical(nullptr, QCoreApplication::applicationName(), e.what());
}
