// zenuva-idle: starts the screen saver after the user has been idle, on X11,
// Wayland compositors with an idle protocol, and GNOME. "zenuva-idle --help"
// tells how.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <variant>

#include "IdleLauncher.h"
#include "Options.h"
#include "SessionProbe.h"
#include "StopSignals.h"

namespace {

constexpr int kStatusNoWatcher = 1;
constexpr int kStatusBadCommandLine = 2;

// The saver installed beside the launcher, in its screen saver mode.
QStringList DefaultCommand() {
    // Qt knows this directory only once the application object exists, so main makes that first.
    // For a launcher in /opt/zenuva the result is {"/opt/zenuva/zenuva", "/s"}.
    return {QDir(QCoreApplication::applicationDirPath()).filePath("zenuva"), "/s"};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList defaultCommand = DefaultCommand();
    // The first argument is the program's own name, which mid(1) leaves out.
    const auto parsed = ParseOptions(application.arguments().mid(1), defaultCommand);
    if (const auto* error = std::get_if<OptionError>(&parsed)) {
        std::fprintf(stderr, "zenuva-idle: %s\nTry 'zenuva-idle --help'.\n",
                     qPrintable(error->message));
        return kStatusBadCommandLine;
    }
    const LauncherOptions& options = std::get<LauncherOptions>(parsed);
    // Help is answered before a watcher is opened, so it needs no display or session bus.
    if (options.help) {
        std::fputs(qPrintable(HelpText(defaultCommand)), stdout);
        return 0;
    }

    OpenedWatcher opened = OpenWatcher();
    if (!opened.watcher) {
        // A variable that is not set prints as '', the same as an empty one.
        std::fprintf(stderr,
                     "zenuva-idle: found no way to watch for idleness in this session: no Wayland "
                     "compositor with ext-idle-notify-v1 or org_kde_kwin_idle, no GNOME idle "
                     "monitor on the session bus, no X server with the MIT-SCREEN-SAVER "
                     "extension (WAYLAND_DISPLAY='%s', DISPLAY='%s')\n",
                     qgetenv("WAYLAND_DISPLAY").constData(), qgetenv("DISPLAY").constData());
        return kStatusNoWatcher;
    }
    if (options.verbose)
        std::fprintf(stderr, "zenuva-idle: watching idleness through %s; after %d s idle: %s\n",
                     qPrintable(WatcherName(opened.kind)), options.timeoutSeconds,
                     qPrintable(CommandText(options.command)));

    // Makes exec() below return 0; it takes effect only while that event loop runs.
    const auto quit = [] { QCoreApplication::exit(0); };
    StopSignals stopSignals(quit);
    // Declared last, the launcher is destroyed first, while the application object and the signal
    // handling still exist.
    IdleLauncher launcher(std::move(opened.watcher), options.timeoutSeconds, options.command,
                          options.verbose, quit);
    return application.exec();
}
