// Starting headless GNOME Shell as the unprivileged user with the settings and the
// test extension it needs, waiting until it has come up, and driving it through
// gdbus: Eval for input and the overview, the screenshot interface for pixels.
#include "GnomeShellSession.h"

#include <signal.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ScreenSize.h"
#include "Wait.h"

// After Qt's headers: Xlib's macros would clash with its names.
#include <X11/Xlib.h>

namespace {

// The same name goes to the shell's --wayland-display option and into the programs'
// WAYLAND_DISPLAY, so that clients started here reach this shell and no other.
constexpr const char* kWaylandDisplay = "zenuva-gnome";
// The monitors, left to right; the first is the primary one.
const std::vector<ScreenSize> kMonitors = {{1280, 720}, {1024, 768}};
// Each monitor's background, so that an output nobody covers shows, and which one.
const std::vector<uint32_t> kBackgrounds = {0x3080c0, 0xc08030};
// The shell is up in two seconds here; only a broken one takes this long.
constexpr auto kShellStart = std::chrono::seconds(30);
// Run's limit for one command. A command still going then is killed and reported as kTimedOut,
// which Eval turns into no answer and Capture into an exception.
constexpr auto kCommandTimeout = std::chrono::seconds(10);
// How long the destructor lets a signalled program go on before ChildProcess::Stop turns to
// SIGKILL.
constexpr auto kStopGrace = std::chrono::seconds(5);
// The extension that puts the shell in unsafe mode, where Eval and the
// screenshot interface answer any caller on the session bus.
constexpr const char* kExtension = "unsafe-mode@zenuva.test";

// A file that is missing or cannot be opened reads as an empty string, so the log getters work
// before anything has been written.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the missing parent folders first. The stream is closed before it is tested, because
// buffered text may fail to reach the disk only then.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The buffer holds exactly '#', six digits and the terminating zero. The mask keeps higher bits
// from adding digits: 0x3080c0 gives "#3080c0".
std::string HexColor(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
    return text;
}

// gdbus prints a reply as a GVariant tuple: (true, 'text'). The strings of one
// whose first member is true, unquoted; nothing when it is not such a reply.
std::optional<std::string> SuccessText(const std::string& reply) {
    // Searching backwards from position 0 can match only at the very beginning, so this is a
    // prefix test. The three further characters are the two quotes and the closing parenthesis:
    // (true, '') is the shortest reply accepted, and gives an empty text.
    const std::string start = "(true, ";
    if (reply.rfind(start, 0) != 0 || reply.size() < start.size() + 3) return std::nullopt;
    // GVariant prints a string in double quotes when it contains a single quote, so the reply
    // itself tells which quote to look for at the end.
    const char quote = reply[start.size()];
    // The last such quote closes the text. If there is only the opening one, end equals
    // start.size() and the reply is rejected below.
    const size_t end = reply.rfind(quote);
    if ((quote != '\'' && quote != '"') || end <= start.size()) return std::nullopt;
    std::string text;
    for (size_t i = start.size() + 1; i < end; ++i) {
        char c = reply[i];
        // One level of escaping is undone here. Eval's text is itself JSON, whose own escapes
        // arrive with doubled backslashes: they come out with one and are left for the JSON
        // parser.
        if (c == '\\' && i + 1 < end) {
            c = reply[++i];
            // A character that none of these branches handles stands for itself, which is what
            // turns an escaped backslash or quote back into the plain one.
            if (c == 'n')
                c = '\n';
            else if (c == 't')
                c = '\t';
            else if (c == 'u' && i + 4 < end) {
                const unsigned code = std::stoul(reply.substr(i + 1, 4), nullptr, 16);
                i += 4;
                if (code < 0x80) {
                    c = static_cast<char>(code);
                } else {
                    text += '?';  // no test asks for text beyond ASCII in an escape
                    continue;
                }
            }
        }
        text += c;
    }
    return text;
}

}  // namespace

// Brings the session up in the order its parts depend on each other: the files the programs read,
// the two buses, the shell, then the wait and the set-up inside the shell. If a step throws, the
// destructor below does not run, but the members already made are destroyed, and each ChildProcess
// kills its program.
GnomeShellSession::GnomeShellSession()
    : home_("zenuva-gnome"),
      runtime_(home_.MakePrivateFolder("runtime")),
      logs_(home_.Path().parent_path() / "logs") {
    std::filesystem::create_directories(logs_);
    // These paths are used three times over: in the clients' bus addresses, as the place where the
    // daemons listen, and in the wait for their sockets.
    const std::string sessionBus = (runtime_ / "bus").string();
    const std::string systemBus = (runtime_ / "system_bus").string();
    environment_ = home_.Environment();
    // insert leaves a variable alone that the home's environment already has; it only adds the
    // ones that are absent.
    environment_.insert({{"XDG_RUNTIME_DIR", runtime_.string()},
                         {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + sessionBus},
                         {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + systemBus},
                         {"WAYLAND_DISPLAY", kWaylandDisplay},
                         {"GSETTINGS_BACKEND", "keyfile"},
                         {"XDG_CURRENT_DESKTOP", "GNOME"},
                         {"XDG_SESSION_TYPE", "wayland"}});
    // All three files must be there before the programs that read them start: the bus
    // configuration for the first daemon, the settings and the extension for the shell.
    WriteSettings();
    WriteUnsafeModeExtension();
    WriteSystemBusConfig();

    // Inherited values would lead to the display the test itself runs under. Wayland clients even
    // prefer WAYLAND_SOCKET to the WAYLAND_DISPLAY set above.
    const std::vector<std::string> unset = {"DISPLAY", "WAYLAND_SOCKET"};
    // With --nofork the daemon stays the very process that was started, so that ChildProcess can
    // watch it and end it by its process id.
    systemBus_ = std::make_unique<ChildProcess>(
        ChildOptions{UserHome::AsUser({"/usr/bin/dbus-daemon", "--nofork",
                                       "--config-file=" + (logs_ / "system-bus.conf").string()}),
                     environment_, unset, (logs_ / "system-bus.log").string()});
    sessionBus_ = std::make_unique<ChildProcess>(
        ChildOptions{UserHome::AsUser({"/usr/bin/dbus-daemon", "--session", "--nofork",
                                       "--address=unix:path=" + sessionBus}),
                     environment_, unset, (logs_ / "session-bus.log").string()});
    // A socket file appears once its daemon listens. The shell connects to the buses while
    // starting, so it must not be started earlier.
    if (!WaitUntil([&] {
            return std::filesystem::exists(sessionBus) && std::filesystem::exists(systemBus);
        }))
        throw std::runtime_error("the buses did not start");

    std::vector<std::string> shell = {
        "/usr/bin/gnome-shell", "--headless",   "--wayland", "--no-x11",
        "--wayland-display",    kWaylandDisplay};
    // One option pair for each monitor, such as "--virtual-monitor 1280x720". WaitUntilReady
    // relies on the shell numbering them in this order.
    for (const ScreenSize& monitor : kMonitors) {
        shell.push_back("--virtual-monitor");
        shell.push_back(std::to_string(monitor.width) + "x" + std::to_string(monitor.height));
    }
    shell_ = std::make_unique<ChildProcess>(
        ChildOptions{UserHome::AsUser(shell), environment_, unset, (logs_ / "shell.log").string()});
    WaitUntilReady();
}

// Ends clients before what they depend on: the programs, then the shell they draw on, then the
// buses the shell uses.
GnomeShellSession::~GnomeShellSession() {
    for (auto& program : programs_)
        if (program->IsRunning()) program->Stop(SIGKILL, kStopGrace);
    // SIGTERM gives the shell the chance to shut down by itself, while the programs above are
    // killed at once. The pointer is null if no shell was made.
    if (shell_ && shell_->IsRunning()) shell_->Stop(SIGTERM, kStopGrace);
    shell_.reset();
    sessionBus_.reset();
    systemBus_.reset();
}

void GnomeShellSession::WriteSettings() const {
    // GSettings' keyfile backend (GSETTINGS_BACKEND=keyfile) reads this file.
    std::ostringstream keyfile;
    // A group is a settings path and a value is GVariant text, so strings carry their own single
    // quotes inside the file. The picture is switched off so that only the plain colour remains.
    keyfile << "[org/gnome/desktop/background]\n"
            << "picture-options='none'\n"
            << "color-shading-type='solid'\n"
            << "primary-color='" << HexColor(kBackgrounds[0])
            << "'\n\n"
            // The tour the shell offers at a first login.
            << "[org/gnome/shell]\n"
            << "welcome-dialog-last-shown-version='999'\n"
            << "enabled-extensions=['" << kExtension
            << "']\n\n"
            // Unsafe mode comes with a notification: no banner for it.
            << "[org/gnome/desktop/notifications]\n"
            << "show-banners=false\n";
    const std::filesystem::path config = home_.Path() / "config";
    // The test creates these files, and the shell runs as another user, so the folders and the
    // file are handed over one by one afterwards.
    WriteFile(config / "glib-2.0" / "settings" / "keyfile", keyfile.str());
    // The shell writes there too.
    UserHome::HandToUser(config / "glib-2.0");
    UserHome::HandToUser(config / "glib-2.0" / "settings");
    UserHome::HandToUser(config / "glib-2.0" / "settings" / "keyfile");
}

// Must run before the shell starts. The shell expects the folder's name and the uuid in
// metadata.json to agree, and the settings enable the extension by the same name, hence kExtension
// in all three places.
void GnomeShellSession::WriteUnsafeModeExtension() const {
    const std::filesystem::path data = home_.Path() / ".local" / "share";
    const std::filesystem::path folder = data / "gnome-shell" / "extensions" / kExtension;
    // The shell loads an extension only if its own major version is listed under shell-version, so
    // another release of the shell needs its number added here.
    WriteFile(folder / "metadata.json",
              std::string("{\"uuid\": \"") + kExtension +
                  "\", \"name\": \"Unsafe mode for tests\", \"description\": \"Lets a test's "
                  "own calls through\", \"shell-version\": [\"43\"]}\n");
    // The switch is thrown in enable, which the shell calls when it loads an enabled extension.
    // Until then Eval refuses, which is why WaitUntilReady keeps asking.
    WriteFile(folder / "extension.js",
              "function init() {}\n"
              "function enable() { global.context.unsafe_mode = true; }\n"
              "function disable() { global.context.unsafe_mode = false; }\n");
    // The shell keeps its own files under ~/.local/share as well.
    for (std::filesystem::path path = folder; path != home_.Path(); path = path.parent_path())
        UserHome::HandToUser(path);
}

// The listening path must be the one that the constructor puts into DBUS_SYSTEM_BUS_ADDRESS and
// waits for.
void GnomeShellSession::WriteSystemBusConfig() const {
    // A bus of the system type that lets the user in and everyone own and call
    // anything: the shell only needs one to be there.
    WriteFile(logs_ / "system-bus.conf",
              "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
              "<busconfig>\n"
              "  <type>system</type>\n"
              "  <listen>unix:path=" +
                  (runtime_ / "system_bus").string() +
                  "</listen>\n"
                  "  <auth>EXTERNAL</auth>\n"
                  "  <policy context=\"default\">\n"
                  "    <allow user=\"*\"/>\n"
                  "    <allow own=\"*\"/>\n"
                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                  "    <allow eavesdrop=\"true\"/>\n"
                  "  </policy>\n"
                  "</busconfig>\n");
}

// Works in three steps: waits for the start-up to end, checks the monitors and records them in
// outputs_, then creates the input devices and the backgrounds. Capture, SendKey, MovePointer and
// Click need what it leaves behind.
void GnomeShellSession::WaitUntilReady() {
    // Eval answers once the extension has put the shell in unsafe mode; the shell
    // has come up when its start-up is over and the overview it then opens has
    // finished opening.
    const bool up = WaitUntil(
        [&] {
            // A shell that has died ends the wait at once rather than after the full time; the
            // check after the wait then tells this case from success. An Eval without an answer
            // compares unequal to "true" and just leads to another try.
            if (!shell_->IsRunning()) return true;
            return Eval("!Main.layoutManager._startingUp && !Main.overview.animationInProgress") ==
                   "true";
        },
        kShellStart, std::chrono::milliseconds(200));
    if (!up || !shell_->IsRunning())
        throw std::runtime_error("gnome-shell did not come up: " + Log());

    // For the monitors above, laid out from left to right, the answer is
    // [0,[[0,0,1280,720],[1280,0,1024,768]]]: the primary monitor's index, then position and size
    // of each.
    const std::optional<std::string> monitors = Eval(
        "[Main.layoutManager.primaryIndex, "
        "Main.layoutManager.monitors.map(m => [m.x, m.y, m.width, m.height])]");
    const QJsonArray answer =
        QJsonDocument::fromJson(QByteArray::fromStdString(monitors.value_or(""))).array();
    const QJsonArray list = answer.at(1).toArray();
    // No answer, or one that is not JSON, leaves an empty array. The default of -1 then makes the
    // test fail, where 0 would pass for a valid primary index.
    if (answer.at(0).toInt(-1) != 0 || static_cast<size_t>(list.size()) != kMonitors.size())
        throw std::runtime_error("gnome-shell laid out other monitors: " + monitors.value_or(""));
    // Position and size become edges: 1280,0 with 1024x768 gives left 1280, top 0, right 2304,
    // bottom 768. The colour is matched by index, so both lists must have the same order.
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonArray m = list.at(i).toArray();
        const int x = m.at(0).toInt(), y = m.at(1).toInt();
        outputs_.push_back({{x, y, x + m.at(2).toInt(), y + m.at(3).toInt()}, kBackgrounds.at(i)});
    }

    // A keyboard and a pointer that stay: the shell offers Wayland clients a
    // keyboard only while one exists. And a plain colour over each monitor's
    // background, below every window.
    std::ostringstream setup;
    // The devices are stored on the shell's global object because later Eval calls, which share no
    // local declarations, have to find them there, and so that they are not garbage collected.
    setup << "const {Clutter, St} = imports.gi;"
          << "const seat = Clutter.get_default_backend().get_default_seat();"
          << "global._testKeyboard = "
             "seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);"
          << "global._testPointer = "
             "seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);"
          << "const colours = [";
    // This leaves a comma after the last colour, which adds no element to a JavaScript array.
    for (const GnomeShellOutput& output : outputs_)
        setup << "'" << HexColor(output.background) << "',";
    setup << "];"
          << "Main.layoutManager.monitors.forEach((m, i) => Main.layoutManager._backgroundGroup"
          << ".add_child(new St.Widget({style: `background-color: ${colours[i]}`,"
          << " x: m.x, y: m.y, width: m.width, height: m.height})));";
    // Only the presence of an answer counts here: the last statement is a forEach, which has no
    // value to compare with.
    if (!Eval(setup.str()))
        throw std::runtime_error("cannot set up gnome-shell's input and backgrounds: " + Log());
}

// Gives the value as JSON text: true comes as the word true, a string with its double quotes.
// Nothing comes back if gdbus fails or runs out of time, or if the shell replies false, as it does
// when the code throws or unsafe mode is off.
std::optional<std::string> GnomeShellSession::Eval(const std::string& code) {
    // The shell runs it with eval(): a list of statements gives the value of its
    // last, and declarations stay inside the one call.
    const auto [status, output] =
        Run({"/usr/bin/gdbus", "call", "--session", "--timeout", "10", "--dest", "org.gnome.Shell",
             "--object-path", "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", code});
    if (status != ExitStatus::Code(0)) return std::nullopt;
    return SuccessText(output);
}

// The shell writes a PNG file, which is read back and turned into an Image of this one output. An
// index beyond the known outputs throws std::out_of_range, any failure to get the picture
// std::runtime_error.
Image GnomeShellSession::Capture(size_t output, bool withPointer) {
    const Box& area = outputs_.at(output).area;
    // The counter is shared with Run, so each number is used for one file only. The file lies in
    // the runtime folder because the shell, running as the unprivileged user, has to write it.
    const std::filesystem::path file =
        runtime_ / ("shot-" + std::to_string(++commandsRun_) + ".png");
    std::vector<std::string> call = {"/usr/bin/gdbus",
                                     "call",
                                     "--session",
                                     "--timeout",
                                     "10",
                                     "--dest",
                                     "org.gnome.Shell.Screenshot",
                                     "--object-path",
                                     "/org/gnome/Shell/Screenshot"};
    if (withPointer) {
        // Only the whole stage's screenshot draws the pointer in.
        call.insert(call.end(), {"--method", "org.gnome.Shell.Screenshot.Screenshot", "true",
                                 "false", file.string()});
    } else {
        // The interface takes x, y, width and height, hence the differences of the edges. The
        // "false" after them, as in the call above, turns off the flash, which would otherwise
        // brighten the screen.
        call.insert(call.end(), {"--method", "org.gnome.Shell.Screenshot.ScreenshotArea",
                                 std::to_string(area.left), std::to_string(area.top),
                                 std::to_string(area.right - area.left),
                                 std::to_string(area.bottom - area.top), "false", file.string()});
    }
    const auto [status, reply] = Run(call);
    // The picture is loaded completely before its file is removed. If the shell wrote none, the
    // picture is null and removing does nothing, so that the check below reports the failure.
    QImage picture(QString::fromStdString(file.string()));
    std::filesystem::remove(file);
    if (status != ExitStatus::Code(0) || picture.isNull())
        throw std::runtime_error("gnome-shell took no screenshot: " + reply.substr(0, 300));
    // In this format every pixel is a 32-bit QRgb, which the cast of the line below relies on. The
    // mask then drops the top byte, leaving 0xRRGGBB as in kBackgrounds.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    Image image(picture.width(), picture.height());
    for (int y = 0; y < image.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < image.width; ++x)
            image.SetPixel(x, y, line[x] & 0xFFFFFFu);
    }
    // The picture covers all outputs here, 2304x768 for the two monitors, and the second one is
    // cut out from x 1280 on. The other call already returned just the area.
    if (withPointer)
        image = image.Crop(area.left, area.top, area.right - area.left, area.bottom - area.top);
    return image;
}

// Takes X keysym names such as "q" or "Escape"; an unknown name gives false and sends nothing.
// Clutter's key values are the X keysyms, so the number can be passed on: "q" is 113. Press and
// release go in one call, so that no key stays held between calls.
bool GnomeShellSession::SendKey(const std::string& keyName) {
    const KeySym keysym = XStringToKeysym(keyName.c_str());
    if (keysym == NoSymbol) return false;
    const std::string keyval = std::to_string(keysym);
    return Eval(
               "const {Clutter, GLib} = imports.gi;"
               "global._testKeyboard.notify_keyval(GLib.get_monotonic_time(), " +
               keyval +
               ", Clutter.KeyState.PRESSED);"
               "global._testKeyboard.notify_keyval(GLib.get_monotonic_time(), " +
               keyval + ", Clutter.KeyState.RELEASED); true") == "true";
}

// The coordinates are those of the whole layout: x 1800 is column 520 of the second monitor. True
// means that the shell reports the pointer there, not that a client has handled the event.
bool GnomeShellSession::MovePointer(int x, int y) {
    if (Eval("global._testPointer.notify_absolute_motion(imports.gi.GLib.get_monotonic_time(), " +
             std::to_string(x) + ", " + std::to_string(y) + "); true") != "true")
        return false;
    // The events go through the shell's input thread: wait until it has them.
    const std::pair<int, int> target{x, y};
    // An unreadable position is an empty optional, which equals no target, so the wait simply goes
    // on.
    return WaitUntil([&] { return PointerPosition() == target; });
}

// Presses and releases the primary button wherever the pointer is, so MovePointer comes first. It
// does not wait for the events to arrive; a true answer says only that they were sent.
bool GnomeShellSession::Click() {
    return Eval(
               "const {Clutter, GLib} = imports.gi;"
               "global._testPointer.notify_button(GLib.get_monotonic_time(), "
               "Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);"
               "global._testPointer.notify_button(GLib.get_monotonic_time(), "
               "Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED); true") == "true";
}

// The shell answers with x, y and the modifier state, as in [500,200,0]; the third number is
// ignored.
std::optional<std::pair<int, int>> GnomeShellSession::PointerPosition() {
    const QJsonArray at = QJsonDocument::fromJson(
                              QByteArray::fromStdString(Eval("global.get_pointer()").value_or("")))
                              .array();
    if (at.size() < 2) return std::nullopt;
    return std::pair{at.at(0).toInt(), at.at(1).toInt()};
}

// True only once the overview has finished opening, so that a picture taken next does not catch it
// half-way.
bool GnomeShellSession::OpenOverview() {
    return Eval("Main.overview.show(); true") == "true" && WaitUntil([&] {
               return Eval("Main.overview.visible && !Main.overview.animationInProgress") == "true";
           });
}

// Waits for the animation as well as for visibility, so that the windows are back in their places
// when it returns true.
bool GnomeShellSession::CloseOverview() {
    return Eval("Main.overview.hide(); true") == "true" && WaitUntil([&] {
               return Eval("!Main.overview.visible && !Main.overview.animationInProgress") ==
                      "true";
           });
}

// A failed call also counts as not shown.
bool GnomeShellSession::OverviewShown() { return Eval("Main.overview.visible") == "true"; }

// Empty both when there are no windows and when the shell gives no usable answer.
std::vector<GnomeShellWindow> GnomeShellSession::Windows() {
    // The frame rectangle leaves out the invisible borders and shadows that a client draws around
    // its window. The order of the seven values must match the indices read below.
    const std::optional<std::string> list = Eval(
        "global.get_window_actors().map(a => a.meta_window).map(w => {"
        "const r = w.get_frame_rect(); return [w.title, w.get_wm_class(), r.x, r.y, "
        "r.width, r.height, w.has_focus()]; })");
    std::vector<GnomeShellWindow> windows;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(QByteArray::fromStdString(list.value_or(""))).array()) {
        const QJsonArray w = value.toArray();
        const int x = w.at(2).toInt(), y = w.at(3).toInt();
        windows.push_back({w.at(0).toString().toStdString(),
                           w.at(1).toString().toStdString(),
                           {x, y, x + w.at(4).toInt(), y + w.at(5).toInt()},
                           w.at(6).toBool()});
    }
    return windows;
}

// An empty text stands for no focused window, a window without a title and a failed call alike.
std::string GnomeShellSession::FocusedWindowTitle() {
    const std::optional<std::string> title =
        Eval("global.display.focus_window ? global.display.focus_window.title : ''");
    // The title comes as a JSON string, which QJsonDocument reads only inside an
    // array.
    QByteArray array("[");
    // The title "Clock" becomes ["Clock"], whose first element is the plain text. Without an
    // answer the array is [""], which still parses.
    array += QByteArray::fromStdString(title.value_or("\"\""));
    array += ']';
    const QJsonDocument document = QJsonDocument::fromJson(array);
    return document.array().at(0).toString().toStdString();
}

// The session owns the program and ends it in its destructor. The reference stays valid when more
// programs are started, since the list holds pointers and the objects themselves do not move.
ChildProcess& GnomeShellSession::Start(const std::vector<std::string>& command,
                                       const std::map<std::string, std::string>& extra,
                                       const std::string& outputFile) {
    programs_.push_back(std::make_unique<ChildProcess>(UserHome::SessionProgram(
        command, environment_, extra,
        outputFile.empty() ? (logs_ / "programs.log").string() : outputFile)));
    return *programs_.back();
}

// Runs a short command as the unprivileged user and waits for its end. Its output goes through a
// file with a number of its own, removed after reading.
std::pair<ExitStatus, std::string> GnomeShellSession::Run(const std::vector<std::string>& command) {
    const std::filesystem::path output =
        logs_ / ("command-" + std::to_string(++commandsRun_) + ".out");
    ExitStatus status;
    {
        // The file is read only after the child has ended or been killed, so the text is complete.
        // It holds stderr too, which puts gdbus's own error message into Capture's exception.
        ChildProcess child(ChildOptions{UserHome::AsUser(command),
                                        environment_,
                                        {"DISPLAY", "WAYLAND_SOCKET"},
                                        output.string()});
        status = child.WaitForExit(kCommandTimeout);
    }
    std::string text = ReadFile(output);
    std::filesystem::remove(output);
    return {status, text};
}

// Covers the programs started without an output file of their own; the others write to the file
// named in Start.
std::string GnomeShellSession::ProgramLog() const { return ReadFile(logs_ / "programs.log"); }
std::string GnomeShellSession::Log() const { return ReadFile(logs_ / "shell.log"); }
