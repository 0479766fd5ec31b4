// Starting headless sway as the unprivileged user, waiting until it shows its
// outputs, and driving it with its own command tool, grim and wtype.
#include "SwaySession.h"

#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "Wait.h"

namespace {

// Builds a running sway session in stages and then drives it through short helper commands. The
// constructor writes the config, starts the compositor and waits in turn for its sockets, outputs,
// background, XWayland display, pointer and keyboard. The order matters because Environment()
// hands each helper the socket names found in the first wait. Run() blocks until a command ends
// and gives back its output, which the queries parse as JSON or PPM, while Start() leaves a
// program running until the session ends. A nested session first builds a complete outer one and
// shows its outputs there as windows.
constexpr auto kCommandTimeout = std::chrono::seconds(10);
constexpr auto kStopGrace = std::chrono::seconds(5);
// Before its first key, wtype's new virtual keyboard needs a moment with the
// compositor, or the key can be lost.
constexpr const char* kKeyboardSettleMs = "500";
// Longer than any session lasts: a day.
constexpr const char* kKeyboardLifetimeMs = "86400000";
// The room around a nested session's output windows in the outer session, where
// the outer pointer waits so that it moves nothing in the nested one.
constexpr int kHostMargin = 100;

// How the outputs are named: by the headless backend, or by the Wayland backend
// of a nested session.
double ScaleOf(const SwayOptions& options, size_t index) {
    return index < options.scales.size() ? options.scales[index] : 1.0;
}

// The output's width in the layout's logical pixels.
int LogicalWidth(const SwayOptions& options, size_t index) {
    // A width of 1920 at scale 1.5 gives 1280, and 1366 at 1.5 gives 911. WriteConfig places the
    // outputs by this number and WaitUntilReady compares sway's answer with it exactly, so both
    // must keep using the same rounding.
    return static_cast<int>(std::lround(options.outputs[index].width / ScaleOf(options, index)));
}

// Numbers start at 1, so index 0 is "HEADLESS-1" or "WL-1". The prefix has to agree with the
// backend the constructor selects, or the config's output lines apply to nothing.
std::string OutputName(const SwayOptions& options, size_t index) {
    return (options.nested ? "WL-" : "HEADLESS-") + std::to_string(index + 1);
}

// An outer session big enough to show every output of the nested one as a
// floating window, with a margin free of them.
SwayOptions HostOptions(const SwayOptions& nested) {
    // For the default outputs, 1920x1080 and 1024x768, the result is 200 + 1920 + 1024 = 3144 wide
    // and 200 + 1080 = 1280 high.
    ScreenSize size{2 * kHostMargin, 2 * kHostMargin};
    int tallest = 0;
    for (const ScreenSize& output : nested.outputs) {
        size.width += output.width;
        tallest = std::max(tallest, output.height);
    }
    size.height += tallest;
    // `nested` stays false here, which ends the constructor's recursion after one outer session.
    SwayOptions host;
    host.outputs = {size};
    host.background = nested.background;
    return host;
}

// A file that does not exist yet reads as an empty string, which lets the waits poll for text in a
// file before its writer has created it.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string HexColor(uint32_t rgb) {
    // Room for '#', six digits and the terminating null; the mask below keeps the number to six
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
    return text;
}

// The first entry of the folder whose name starts with the prefix and has no
// dot after it (the socket, not its lock file); empty when there is none.
std::string FindSocket(const std::filesystem::path& folder, const std::string& prefix,
                       const std::string& suffix = "") {
    // With the error code, a folder that cannot be opened yields no entries instead of an
    // exception, so the caller simply polls again.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // A lock file shares the socket's prefix; the is_socket() test is what passes over it.
        if (name.rfind(prefix, 0) != 0 || !entry.is_socket()) continue;
        if (suffix.empty() || name.ends_with(suffix)) return entry.path().string();
    }
    return "";
}

// A binary PPM (P6, 8 bits a channel) as an Image; empty when it is not one.
Image ParsePpm(const std::string& data) {
    std::istringstream in(data);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();  // the one blank after the header
    // Fields that could not be read are 0, so a broken header or a plain error message ends here.
    // Capture recognises the empty image by its width of 0.
    if (magic != "P6" || width <= 0 || height <= 0 || maxValue != 255) return {};
    // The stream reads `data` from its start, so its position is also the offset of the first
    // pixel byte in `data`.
    const size_t start = static_cast<size_t>(in.tellg());
    // A 2x2 picture needs 12 bytes after the header; cut-off output is refused before the loop can
    // read past its end.
    if (data.size() < start + static_cast<size_t>(width) * height * 3) return {};
    Image image(width, height);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data() + start);
    // Pixel 1 takes bytes 3, 4 and 5: 0x30, 0x80 and 0xc0 become 0x3080c0.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
    return image;
}

}  // namespace

// host_ is declared before the other members, so the outer session is ready before anything of the
// nested one exists, and it is destroyed after the nested compositor has been stopped.
SwaySession::SwaySession(SwayOptions options)
    : host_(options.nested ? std::make_unique<SwaySession>(HostOptions(options)) : nullptr),
      home_("zenuva-sway") {
    if (host_ && !host_->MovePointer(0, 0))
        throw std::runtime_error("cannot move the outer session's pointer aside");
    // Must come before WriteConfig, which puts the path of the XWayland display file in this
    // folder into the config.
    runtimeDir_ = home_.MakePrivateFolder("runtime");
    const std::filesystem::path logs = home_.Path().parent_path();
    logFile_ = (logs / "programs.log").string();
    compositorLog_ = (logs / "sway.log").string();
    WriteConfig(options);

    ChildOptions sway;
    sway.arguments =
        UserHome::AsUser({"/usr/bin/sway", "--config", (home_.Path() / "sway.config").string()});
    sway.environment = home_.Environment();
    sway.environment.insert({{"XDG_RUNTIME_DIR", runtimeDir_.string()},
                             {"WLR_RENDERER", "pixman"},
                             {"WLR_LIBINPUT_NO_DEVICES", "1"}});
    // The backend has to create as many outputs as the config describes, since WaitUntilReady
    // accepts no other count.
    const std::string outputCount = std::to_string(options.outputs.size());
    if (host_) {
        // The outer display is given as an absolute path because XDG_RUNTIME_DIR already names the
        // nested session's own folder, where a bare socket name would be looked up.
        sway.environment.insert(
            {{"WLR_BACKENDS", "wayland"},
             {"WLR_WL_OUTPUTS", outputCount},
             {"WAYLAND_DISPLAY", (host_->runtimeDir_ / host_->WaylandDisplay()).string()}});
        // WAYLAND_DISPLAY is missing from this list because it was just set to the outer session.
        // An inherited WAYLAND_SOCKET would take precedence over it in libwayland.
        sway.unsetEnvironment = {"DISPLAY", "WAYLAND_SOCKET", "SWAYSOCK"};
    } else {
        sway.environment.insert(
            {{"WLR_BACKENDS", "headless"}, {"WLR_HEADLESS_OUTPUTS", outputCount}});
        sway.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SWAYSOCK"};
    }
    sway.outputFile = compositorLog_;
    compositor_ = std::make_unique<ChildProcess>(sway);
    WaitUntilReady(options);
}

// Clients go before the compositor, so none of them sees its display vanish first. Each stop is
// guarded by IsRunning() because a test may already have ended a program, or the compositor itself
// through Compositor().
SwaySession::~SwaySession() {
    for (auto& program : programs_)
        if (program->IsRunning()) program->Stop(SIGKILL, kStopGrace);
    if (pointerDevice_ && pointerDevice_->IsRunning()) pointerDevice_->Stop(SIGKILL, kStopGrace);
    if (keyboardDevice_ && keyboardDevice_->IsRunning()) keyboardDevice_->Stop(SIGKILL, kStopGrace);
    if (compositor_->IsRunning()) compositor_->Stop(SIGTERM, kStopGrace);
}

void SwaySession::WriteConfig(const SwayOptions& options) const {
    const std::filesystem::path path = home_.Path() / "sway.config";
    std::ofstream config(path);
    config << "output * bg " << HexColor(options.background) << " solid_color\n";
    int left = 0;
    for (size_t i = 0; i < options.outputs.size(); ++i) {
        const ScreenSize& size = options.outputs[i];
        // Position is in logical pixels and resolution in device pixels. Two outputs 1920 wide at
        // scale 1.5 stand at 0 and 1280, touching without a gap.
        config << "output " << OutputName(options, i) << " position " << left << " 0 resolution "
               << size.width << "x" << size.height << " scale " << ScaleOf(options, i) << "\n";
        left += LogicalWidth(options, i);
    }
    config << "xwayland " << (options.xwayland ? "enable" : "disable") << "\n";
    // A nested session's outputs keep the size they ask for.
    config << "for_window [app_id=\"wlroots\"] floating enable, border none\n";
    // sway tells only the programs it starts where XWayland is.
    if (options.xwayland)
        config << "exec echo \"$DISPLAY\" > " << (runtimeDir_ / "x-display").string() << "\n";
    // Closing flushes the buffer, so the check after it also catches a failed last write, and sway
    // finds the whole file when it starts.
    config.close();
    if (!config) throw std::runtime_error("cannot write " + path.string());
}

void SwaySession::WaitUntilReady(const SwayOptions& options) {
    const bool sockets = WaitUntil([&] {
        // A compositor that has died ends the wait at once instead of using up the timeout; the
        // check after the wait tells this case from success.
        if (!compositor_->IsRunning()) return true;
        // Only the file name is kept, as clients join it to XDG_RUNTIME_DIR, whereas SWAYSOCK
        // needs the full path. Both must be known before the first Run() of swaymsg.
        waylandDisplay_ = std::filesystem::path(FindSocket(runtimeDir_, "wayland-")).filename();
        swaySocket_ = FindSocket(runtimeDir_, "sway-ipc.", ".sock");
        return !waylandDisplay_.empty() && !swaySocket_.empty();
    });
    if (!sockets || !compositor_->IsRunning())
        throw std::runtime_error("sway did not start: " + Log());

    const bool laidOut = WaitUntil(
        [&] {
            RereadOutputs();
            // A failed query leaves the list empty, so it counts as not ready yet and is asked
            // again.
            if (outputs_.size() != options.outputs.size()) return false;
            // Sizes are compared by position in the list: a 3840 wide output at scale 2 must
            // report 1920 before it counts as laid out.
            for (size_t i = 0; i < outputs_.size(); ++i)
                if (outputs_[i].area.right - outputs_[i].area.left != LogicalWidth(options, i))
                    return false;
            return true;
        },
        kDefaultWait, std::chrono::milliseconds(100));
    if (!laidOut) throw std::runtime_error("sway did not lay out its outputs: " + Log());
    // swaybg paints the background a moment later.
    const bool painted = WaitUntil(
        [&] {
            for (const SwayOutput& output : outputs_) {
                const Image picture = Capture(output.name);
                // One corner pixel is enough, since no program has been started in the session yet
                // that could cover the background.
                if (picture.Pixel(0, 0) != options.background) return false;
            }
            return true;
        },
        kDefaultWait, std::chrono::milliseconds(100));
    if (!painted) throw std::runtime_error("sway did not paint its background: " + Log());

    if (options.xwayland) {
        const std::filesystem::path file = runtimeDir_ / "x-display";
        // The shell creates the file before echo fills it, so the wait is for the colon of ":N"
        // and not for the file.
        if (!WaitUntil([&] { return ReadFile(file).find(':') != std::string::npos; }))
            throw std::runtime_error("sway did not start XWayland: " + Log());
        xDisplay_ = ReadFile(file);
        // Drops the newline echo adds: ":1\n" becomes ":1". Environment() passes DISPLAY on only
        // once this is set.
        while (!xDisplay_.empty() && std::isspace(static_cast<unsigned char>(xDisplay_.back())))
            xDisplay_.pop_back();
    }

    // Without an input device the seat offers no pointer: attach one.
    const std::string pointerLog = (home_.Path().parent_path() / "pointer.log").string();
    ChildOptions pointer;
    pointer.arguments = UserHome::AsUser({ZENUVA_VIRTUAL_POINTER});
    pointer.environment = Environment();
    pointer.outputFile = pointerLog;
    pointerDevice_ = std::make_unique<ChildProcess>(pointer);
    if (!WaitUntil([&] { return ReadFile(pointerLog).find("ready") != std::string::npos; }))
        throw std::runtime_error("no pointer device in sway: " + ReadFile(pointerLog));

    // A keyboard that stays, as a user's does: wtype's own for each key comes and
    // goes, and the seat would otherwise lose its keyboard, and every window the
    // keyboard focus, with each. This one only waits.
    ChildOptions keyboard;
    keyboard.arguments = UserHome::AsUser({"/usr/bin/wtype", "-s", kKeyboardLifetimeMs});
    keyboard.environment = Environment();
    keyboardDevice_ = std::make_unique<ChildProcess>(keyboard);
    const auto keyboardAttached = [&] {
        // Asks sway itself, as a running wtype process does not yet mean that the seat has its
        // keyboard.
        const CommandResult inputs = Run({"/usr/bin/swaymsg", "--raw", "--type", "get_inputs"});
        return inputs.output.find("\"keyboard\"") != std::string::npos;
    };
    if (!WaitUntil(keyboardAttached)) throw std::runtime_error("no keyboard device in sway");
}

const std::vector<SwayOutput>& SwaySession::RereadOutputs() {
    // Cleared first, so after a failed query the list is empty and not out of date. References to
    // earlier elements do not survive this call.
    outputs_.clear();
    const CommandResult result = Run({"/usr/bin/swaymsg", "--raw", "--type", "get_outputs"});
    if (result.status != ExitStatus::Code(0)) return outputs_;
    const QJsonArray list =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).array();
    for (const QJsonValue& value : list) {
        const QJsonObject output = value.toObject();
        const QJsonObject rect = output["rect"].toObject();
        const int x = rect["x"].toInt(), y = rect["y"].toInt();
        // Outputs that are switched off or have no width are left out, so the list can be shorter
        // than what sway reports.
        if (!output["active"].toBool() || rect["width"].toInt() <= 0) continue;
        outputs_.push_back({output["name"].toString().toStdString(),
                            {x, y, x + rect["width"].toInt(), y + rect["height"].toInt()}});
    }
    return outputs_;
}

std::map<std::string, std::string> SwaySession::Environment() const {
    std::map<std::string, std::string> environment = home_.Environment();
    environment["XDG_RUNTIME_DIR"] = runtimeDir_.string();
    environment["WAYLAND_DISPLAY"] = waylandDisplay_;
    environment["SWAYSOCK"] = swaySocket_;
    if (!xDisplay_.empty()) environment["DISPLAY"] = xDisplay_;
    return environment;
}

ChildProcess& SwaySession::Start(const std::vector<std::string>& command,
                                 const std::map<std::string, std::string>& extra,
                                 const std::string& outputFile) {
    // Each program is held by its own pointer, so the reference returned here stays valid when
    // later starts make the vector grow.
    programs_.push_back(std::make_unique<ChildProcess>(UserHome::SessionProgram(
        command, Environment(), extra, outputFile.empty() ? logFile_ : outputFile)));
    return *programs_.back();
}

CommandResult SwaySession::Run(const std::vector<std::string>& command) {
    // The counter gives each command its own file, so no output mixes with that of an earlier
    // command.
    const std::filesystem::path output =
        home_.Path().parent_path() / ("command-" + std::to_string(++commandsRun_) + ".out");
    CommandResult result;
    {
        ChildOptions options;
        options.arguments = UserHome::AsUser(command);
        options.environment = Environment();
        options.outputFile = output.string();
        ChildProcess child(options);
        result.status = child.WaitForExit(kCommandTimeout);
    }
    result.output = ReadFile(output);
    std::filesystem::remove(output);
    return result;
}

std::vector<SwayWindow> SwaySession::Windows() {
    const CommandResult result = Run({"/usr/bin/swaymsg", "--raw", "--type", "get_tree"});
    std::vector<SwayWindow> windows;
    // Goes through the whole tree from the root. Outputs and workspaces are not recorded
    // themselves, but their children are visited.
    std::function<void(const QJsonObject&)> visit = [&](const QJsonObject& node) {
        const QString type = node["type"].toString();
        if (type == "con" || type == "floating_con") {
            const QJsonObject rect = node["rect"].toObject();
            const QJsonObject inner = node["window_rect"].toObject();
            // window_rect is relative to rect. With rect at (1920, 0) and window_rect at (2, 24)
            // sized 1020x742, the content is left 1922, top 24, right 2942, bottom 766.
            const int left = rect["x"].toInt() + inner["x"].toInt();
            const int top = rect["y"].toInt() + inner["y"].toInt();
            windows.push_back(
                {node["name"].toString().toStdString(),
                 {left, top, left + inner["width"].toInt(), top + inner["height"].toInt()}});
        }
        // sway lists floating windows apart from tiled ones, so both lists are followed at every
        // level.
        for (const char* children : {"nodes", "floating_nodes"})
            for (const QJsonValue& child : node[children].toArray())
                visit(child.toObject());
    };
    if (result.status == ExitStatus::Code(0))
        visit(QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object());
    return windows;
}

Image SwaySession::Capture(const std::string& outputName, bool withPointer) {
    std::vector<std::string> command = {"/usr/bin/grim", "-t", "ppm", "-o", outputName};
    if (withPointer) command.push_back("-c");
    // Sends the picture to stdout, which Run() collects in its output file.
    command.push_back("-");
    const CommandResult result = Run(command);
    Image image = ParsePpm(result.output);
    // The exit status alone does not show that a whole picture arrived, so the parse result counts
    // too. The message is cut to 200 characters because the output may be megabytes of pixels.
    if (result.status != ExitStatus::Code(0) || image.width == 0)
        throw std::runtime_error("grim could not read " + outputName + ": " +
                                 result.output.substr(0, 200));
    return image;
}

bool SwaySession::SendKey(const std::string& keyName) {
    return Run({"/usr/bin/wtype", "-s", kKeyboardSettleMs, "-k", keyName}).status ==
           ExitStatus::Code(0);
}

// The "-" stands for the current seat. std::to_string writes six decimals, so fractions of a
// logical pixel get through to sway.
bool SwaySession::MovePointer(double x, double y) {
    return Run({"/usr/bin/swaymsg", "seat", "-", "cursor", "set", std::to_string(x),
                std::to_string(y)})
               .status == ExitStatus::Code(0);
}

// Without an outer session this is false and runs nothing. Otherwise the outer sway closes the
// window whose title ends in the output's name, such as "wlroots - WL-2". Outputs() still lists
// the output until RereadOutputs() is called.
bool SwaySession::RemoveOutput(const std::string& outputName) {
    return host_ &&
           host_->Run({"/usr/bin/swaymsg", "[title=\"wlroots - " + outputName + "\"]", "kill"})
                   .status == ExitStatus::Code(0);
}

// Press and release are two commands, run in that order; if the press fails, no release is sent.
bool SwaySession::Click() {
    for (const char* action : {"press", "release"})
        if (Run({"/usr/bin/swaymsg", "seat", "-", "cursor", action, "button1"}).status !=
            ExitStatus::Code(0))
            return false;
    return true;
}

std::string SwaySession::Log() const { return ReadFile(compositorLog_); }

std::optional<SwayWindow> SwaySession::SettledWindow(const std::string& title,
                                                     ChildProcess& program) {
    // Long enough apart for the frame to follow the placing.
    constexpr auto kBetweenLooks = std::chrono::milliseconds(300);
    std::optional<SwayWindow> window;
    const bool settled = WaitUntil(
        [&] {
            // The first look has nothing to compare with, so settling takes at least two. A window
            // seen at (0, 0), then at (2, 24), then at (2, 24) again settles on the third look.
            const std::optional<SwayWindow> before = window;
            const std::vector<SwayWindow> windows = Windows();
            if (const SwayWindow* found = FindWindow(windows, title)) window = *found;
            return (window && before && window->content == before->content) || !program.IsRunning();
        },
        kDefaultWait, kBetweenLooks);
    // The program's end also stops the wait early, so it is checked again before the window is
    // trusted.
    if (!settled || !program.IsRunning()) return std::nullopt;
    return window;
}

// Titles must match exactly, and the first match in tree order wins. The pointer leads into the
// caller's vector and lasts only as long as that vector is unchanged, which is why SettledWindow
// copies what it finds.
const SwayWindow* FindWindow(const std::vector<SwayWindow>& windows, const std::string& title) {
    for (const SwayWindow& window : windows)
        if (window.title == title) return &window;
    return nullptr;
}
