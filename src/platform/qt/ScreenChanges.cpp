// Follows the primary screen for a full-screen window: its geometry on X11, and
// the program told through Screen->OnChange, also of a new desktop scale on X11.
#include "ScreenChanges.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "DisplayPlatform.h"
#include "Screen.h"
#include "ToolkitDesktopScale.h"

namespace {

// Marks a window that a follower watches for already.
constexpr char kFollowed[] = "zenuvaFollowsScreen";

// Lives as the window's child: it goes with the window, and with it every
// connection it made.
class ScreenFollower final : public QObject {
  public:
    explicit ScreenFollower(QWidget& window) : QObject(&window), window_(window) {
        connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] {
            WatchPrimary();
            Follow();
        });
        WatchPrimary();
        // A new Xft.dpi changes the scene's size on the same screen.
        if (OnX11()) OnToolkitDesktopScaleChange([this] { Follow(); });
    }

  private:
    void WatchPrimary() {
        disconnect(geometry_);
        if (QScreen* primary = QGuiApplication::primaryScreen())
            geometry_ = connect(primary, &QScreen::geometryChanged, this, [this] { Follow(); });
    }

    void Follow() {
        QScreen* primary = QGuiApplication::primaryScreen();
        if (!primary) return;
        // On Wayland the compositor sizes a full-screen window itself.
        if (!OnWayland()) window_.setGeometry(primary->geometry());
        if (Screen->OnChange) Screen->OnChange();
    }

    QWidget& window_;
    QMetaObject::Connection geometry_;
};

}  // namespace

void FollowScreenChanges(QWidget& window) {
    if (window.property(kFollowed).toBool()) return;
    window.setProperty(kFollowed, true);
    new ScreenFollower(window);
}
