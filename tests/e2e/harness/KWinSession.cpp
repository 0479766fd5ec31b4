// The session's start: dbus-daemon on a socket in the runtime folder, KWin on its
// virtual backend from a copy of its binary, a fake input device that stays, then
// plasmashell with a colour wallpaper on each output, waited for on the screen.
#include "KWinSession.h"

#include <signal.h>

#include <QImage>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Wait.h"

namespace {

constexpr const char* kWaylandDisplay = "zenuva-kwin";
// KWin and plasmashell come up in a few seconds each, more on a busy machine;
// only a broken one takes this long.
constexpr auto kStartWait = std::chrono::seconds(60);
constexpr auto kStopGrace = std::chrono::seconds(5);
// The middle of the first output's bottom rows, where the panel stands, is
// looked at over this many rows.
constexpr int kPanelSearch = 120;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The end of a long log, which is where a failure shows.
std::string Tail(const std::string& text, size_t length = 4000) {
    return text.size() <= length ? text : "..." + text.substr(text.size() - length);
}

// "r,g,b", as Plasma's colour wallpaper keeps its colour.
std::string PlasmaColor(uint32_t rgb) {
    return std::to_string((rgb >> 16) & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
           std::to_string(rgb & 0xFF);
}

// Every output's wallpaper set to its colour, in Plasma's desktop scripting;
// prints how many desktops it set.
std::string WallpaperScript(const std::vector<uint32_t>& wallpapers) {
    std::string colours;
    for (uint32_t rgb : wallpapers)
        colours += (colours.empty() ? "'" : ",'") + PlasmaColor(rgb) + "'";
    return "var colours = [" + colours +
           "]; var set = 0;"
           "desktops().forEach(function (d) {"
           "  if (d.screen < 0 || d.screen >= colours.length) return;"
           "  d.wallpaperPlugin = 'org.kde.color';"
           "  d.currentConfigGroup = ['Wallpaper', 'org.kde.color', 'General'];"
           "  d.writeConfig('Color', colours[d.screen]);"
           "  ++set; });"
           "print(set);";
}

// The rows at the bottom of the output that are not the wallpaper down its middle
// column: the panel and its shadow. Empty when none are.
Box PanelRows(const Image& output, uint32_t wallpaper) {
    int top = output.height;
    while (top > output.height - kPanelSearch &&
           output.Pixel(output.width / 2, top - 1) != wallpaper)
        --top;
    return top == output.height ? Box{} : Box{0, top, output.width, output.height};
}

// Ends, by process id, every process that runs on the bus at the address: those
// the bus started on demand (the activity manager, kded) outlive the programs
// the session started itself.
void EndProcessesOnBus(const std::string& busAddress) {
    const std::string entry = "DBUS_SESSION_BUS_ADDRESS=" + busAddress;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string environment = ReadFile(process.path() / "environ");
        std::istringstream variables(environment);
        for (std::string variable; std::getline(variables, variable, '\0');)
            if (variable == entry) {
                kill(std::stoi(name), SIGKILL);
                break;
            }
    }
}

}  // namespace

KWinSession::KWinSession(KWinOptions options)
    : home_("zenuva-kwin"),
      runtime_(home_.MakePrivateFolder("runtime")),
      logs_(home_.Path().parent_path() / "logs") {
    std::filesystem::create_directories(logs_);
    logFile_ = (logs_ / "programs.log").string();
    const std::string busSocket = (runtime_ / "bus").string();
    environment_ = home_.Environment();
    environment_.insert({{"XDG_RUNTIME_DIR", runtime_.string()},
                         {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busSocket},
                         {"WAYLAND_DISPLAY", kWaylandDisplay},
                         // What a Plasma session tells its programs.
                         {"XDG_CURRENT_DESKTOP", "KDE"},
                         {"XDG_SESSION_TYPE", "wayland"},
                         {"KDE_FULL_SESSION", "true"}});
    const std::vector<std::string> foreign = {"DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                              "XAUTHORITY"};

    bus_ = std::make_unique<ChildProcess>(
        ChildOptions{UserHome::AsUser({"/usr/bin/dbus-daemon", "--session", "--nofork",
                                       "--address=unix:path=" + busSocket}),
                     environment_, foreign, (logs_ / "bus.log").string()});
    if (!WaitUntil([&] { return std::filesystem::exists(busSocket); }))
        throw std::runtime_error("the session bus did not start: " + Log());

    std::map<std::string, std::string> kwin = environment_;
    kwin.erase("WAYLAND_DISPLAY");
    // The screenshot interface and the fake input protocol answer any client, as
    // they do a program with KWin's own permission in its desktop file.
    kwin.insert({{"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"},
                 {"KWIN_WAYLAND_NO_PERMISSION_CHECKS", "1"}});
    std::vector<std::string> kwinUnset = foreign;
    kwinUnset.push_back("WAYLAND_DISPLAY");
    compositor_ = std::make_unique<ChildProcess>(
        ChildOptions{UserHome::AsUser({CopyOfCompositor().string(), "--virtual", "--width",
                                       std::to_string(options.outputSize.width), "--height",
                                       std::to_string(options.outputSize.height), "--output-count",
                                       std::to_string(options.wallpapers.size()), "--socket",
                                       kWaylandDisplay, "--no-lockscreen"}),
                     kwin, kwinUnset, (logs_ / "kwin.log").string()});

    // KWin is ready once its outputs are announced and its screenshot interface
    // answers on the bus.
    const auto answers = [&] {
        if (!compositor_->IsRunning()) return true;
        const Result listed = Run({ZENUVA_KWIN_FAKE_INPUT, "outputs"});
        if (listed.status != ExitStatus::Code(0)) return false;
        std::vector<KWinOutput> outputs;
        std::istringstream lines(listed.output);
        std::string name;
        int x, y, width, height;
        while (lines >> name >> x >> y >> width >> height)
            outputs.push_back({name, {x, y, x + width, y + height}});
        if (outputs.size() != options.wallpapers.size()) return false;
        outputs_ = outputs;
        return Run({ZENUVA_KWIN_SCREENSHOT, outputs_[0].name}).status == ExitStatus::Code(0);
    };
    if (!WaitUntil(answers, kStartWait, std::chrono::milliseconds(200)) ||
        !compositor_->IsRunning())
        throw std::runtime_error("KWin did not come up: " + Log());

    // Without an input device KWin's seat offers clients no keyboard and no
    // pointer: one stays for the whole session.
    const std::string inputLog = (logs_ / "input.log").string();
    inputDevice_ = std::make_unique<ChildProcess>(ChildOptions{
        UserHome::AsUser({ZENUVA_KWIN_FAKE_INPUT, "hold"}), environment_, foreign, inputLog});
    if (!WaitUntil([&] { return ReadFile(inputLog).find("ready") != std::string::npos; }))
        throw std::runtime_error("no fake input device in KWin: " + ReadFile(inputLog));

    StartShell(options);
}

KWinSession::~KWinSession() {
    for (auto& program : programs_)
        if (program->IsRunning()) program->Stop(SIGKILL, kStopGrace);
    programs_.clear();
    if (shell_ && shell_->IsRunning()) shell_->Stop(SIGTERM, kStopGrace);
    if (inputDevice_ && inputDevice_->IsRunning()) inputDevice_->Stop(SIGKILL, kStopGrace);
    if (compositor_ && compositor_->IsRunning()) compositor_->Stop(SIGTERM, kStopGrace);
    EndProcessesOnBus(environment_["DBUS_SESSION_BUS_ADDRESS"]);
    if (bus_ && bus_->IsRunning()) bus_->Stop(SIGTERM, kStopGrace);
}

// The package gives kwin_wayland a file capability (to raise its own limits),
// and in a container whose bounding set lacks it the binary cannot even be
// started: a copy without it runs the same.
std::filesystem::path KWinSession::CopyOfCompositor() const {
    const std::filesystem::path folder = home_.Path().parent_path() / "bin";
    std::filesystem::create_directory(folder);
    using std::filesystem::perms;
    std::filesystem::permissions(folder, perms::owner_all | perms::group_read | perms::group_exec |
                                             perms::others_read | perms::others_exec);
    const std::filesystem::path copy = folder / "kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", copy);
    return copy;
}

void KWinSession::StartShell(const KWinOptions& options) {
    // Programs the bus starts on demand, as plasmashell's activity manager, get
    // the session's display from it.
    const Result handed =
        Run({"/usr/bin/dbus-update-activation-environment",
             "WAYLAND_DISPLAY=" + std::string(kWaylandDisplay), "QT_QPA_PLATFORM=wayland",
             "XDG_CURRENT_DESKTOP=KDE", "XDG_SESSION_TYPE=wayland", "KDE_FULL_SESSION=true"});
    if (handed.status != ExitStatus::Code(0))
        throw std::runtime_error("the bus did not take the display: " + handed.output);

    std::map<std::string, std::string> shell = environment_;
    shell["QT_QPA_PLATFORM"] = "wayland";
    shell_ =
        std::make_unique<ChildProcess>(ChildOptions{UserHome::AsUser({"/usr/bin/plasmashell"}),
                                                    shell,
                                                    {"DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY"},
                                                    (logs_ / "plasmashell.log").string()});

    // The desktops exist once plasmashell has loaded its layout: until then the
    // script sets none of them.
    const std::string script = WallpaperScript(options.wallpapers);
    const std::string count = std::to_string(options.wallpapers.size());
    const bool set = WaitUntil(
        [&] {
            if (!shell_->IsRunning()) return true;
            const Result result = Run({"/usr/bin/dbus-send", "--session", "--print-reply",
                                       "--dest=org.kde.plasmashell", "/PlasmaShell",
                                       "org.kde.PlasmaShell.evaluateScript", "string:" + script});
            return result.status == ExitStatus::Code(0) &&
                   result.output.find("string \"" + count + "\"") != std::string::npos;
        },
        kStartWait, std::chrono::milliseconds(500));
    if (!set || !shell_->IsRunning())
        throw std::runtime_error("plasmashell did not set the wallpapers: " + Log());

    // Ready once every output shows its colour in its corners and the panel has
    // stopped moving in.
    Box lastPanel;
    const bool shown = WaitUntil(
        [&] {
            for (size_t i = 0; i < outputs_.size(); ++i) {
                const Image output = Capture(outputs_[i].name);
                const uint32_t wallpaper = options.wallpapers[i];
                if (output.Pixel(0, 0) != wallpaper ||
                    output.Pixel(output.width - 1, 0) != wallpaper)
                    return false;
                if (i > 0) continue;
                const Box before = lastPanel;
                lastPanel = PanelRows(output, wallpaper);
                if (lastPanel == Box{} || !(lastPanel == before)) return false;
            }
            return true;
        },
        kStartWait, std::chrono::milliseconds(300));
    if (!shown) throw std::runtime_error("plasmashell did not show its desktop: " + Log());
    panel_ = lastPanel;
}

ChildProcess& KWinSession::Start(const std::vector<std::string>& command,
                                 const std::map<std::string, std::string>& extra,
                                 const std::string& outputFile) {
    programs_.push_back(std::make_unique<ChildProcess>(UserHome::SessionProgram(
        command, environment_, extra, outputFile.empty() ? logFile_ : outputFile)));
    return *programs_.back();
}

KWinSession::Result KWinSession::Run(const std::vector<std::string>& command,
                                     std::chrono::milliseconds timeout) {
    const std::filesystem::path output = logs_ / ("command-" + std::to_string(++commandsRun_));
    Result result;
    {
        ChildProcess child(ChildOptions{UserHome::AsUser(command),
                                        environment_,
                                        {"DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY"},
                                        output.string()});
        result.status = child.WaitForExit(timeout);
    }
    result.output = ReadFile(output);
    std::filesystem::remove(output);
    return result;
}

Image KWinSession::Capture(const std::string& outputName, bool withPointer) {
    std::vector<std::string> command = {ZENUVA_KWIN_SCREENSHOT, outputName};
    if (withPointer) command.insert(command.begin() + 1, "--cursor");
    const Result result = Run(command);
    const QImage picture = QImage::fromData(QByteArray::fromStdString(result.output), "PPM")
                               .convertToFormat(QImage::Format_RGB32);
    if (result.status != ExitStatus::Code(0) || picture.isNull())
        throw std::runtime_error("KWin gave no picture of " + outputName + ": " +
                                 result.output.substr(0, 200));
    Image image(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            image.SetPixel(x, y, row[x] & 0xFFFFFFu);
    }
    return image;
}

std::vector<KWinWindow> KWinSession::Windows() {
    // KWin's scripts print into its log, each line after "js: ": the script marks
    // its lines as its own.
    const std::string name = "zenuva-windows-" + std::to_string(++scriptsRun_);
    const std::filesystem::path file = home_.Path() / (name + ".js");
    std::ofstream(file)
        << "var list = workspace.clientList();\n"
           "for (var i = 0; i < list.length; ++i) {\n"
           "  var w = list[i], f = w.frameGeometry;\n"
           "  print('"
        << name
        << " ' + [f.x, f.y, f.width, f.height]"
           ".map(Math.round).join(' ') + ' ' + (w == workspace.activeClient ? 1 : 0)"
           " + ' ' + w.caption);\n"
           "}\n"
           "print('"
        << name << " end');\n";
    const Result loaded = Run(
        {"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
         "org.kde.kwin.Scripting.loadScript", "string:" + file.string(), "string:" + name});
    const size_t id = loaded.output.find("int32 ");
    std::vector<KWinWindow> windows;
    if (loaded.status != ExitStatus::Code(0) || id == std::string::npos) return windows;
    Run({"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin",
         "/" + std::to_string(std::stoi(loaded.output.substr(id + 6))), "org.kde.kwin.Script.run"});
    const std::string prefix = "js: " + name + " ";
    std::string log;
    WaitUntil([&] {
        log = ReadFile(logs_ / "kwin.log");
        return log.find(prefix + "end") != std::string::npos;
    });
    Run({"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
         "org.kde.kwin.Scripting.unloadScript", "string:" + name});
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0 || line == prefix + "end") continue;
        std::istringstream fields(line.substr(prefix.size()));
        int f[4], active = 0;
        if (!(fields >> f[0] >> f[1] >> f[2] >> f[3] >> active)) continue;
        std::string caption;
        std::getline(fields >> std::ws, caption);
        windows.push_back({caption, {f[0], f[1], f[0] + f[2], f[1] + f[3]}, active == 1});
    }
    return windows;
}

bool KWinSession::SendKey(const std::string& keyName) {
    return Run({ZENUVA_KWIN_FAKE_INPUT, "key", keyName}).status == ExitStatus::Code(0);
}

bool KWinSession::MovePointer(int x, int y) {
    return Run({ZENUVA_KWIN_FAKE_INPUT, "move", std::to_string(x), std::to_string(y)}).status ==
           ExitStatus::Code(0);
}

bool KWinSession::Click() {
    return Run({ZENUVA_KWIN_FAKE_INPUT, "click"}).status == ExitStatus::Code(0);
}

std::string KWinSession::Log() const {
    return "\n--- KWin:\n" + Tail(ReadFile(logs_ / "kwin.log")) + "\n--- plasmashell:\n" +
           Tail(ReadFile(logs_ / "plasmashell.log")) + "\n--- bus:\n" +
           Tail(ReadFile(logs_ / "bus.log"), 1000);
}
