// kwin_fake_input: a person's keys and pointer on a KWin without input devices,
// through KWin's fake input protocol (org_kde_kwin_fake_input), and the outputs
// as the compositor lays them out.
//
//   kwin_fake_input hold          a device that stays until the program is killed:
//                                 KWin offers clients a keyboard and a pointer only
//                                 while some device has them. Prints "ready".
//   kwin_fake_input key NAME      presses and releases one key by its XKB name
//                                 ("q", "Alt_L", "Escape", "7")
//   kwin_fake_input move X Y      moves the pointer to the point of the layout
//   kwin_fake_input click         presses and releases the left button
//   kwin_fake_input outputs       prints "NAME X Y WIDTH HEIGHT" for each output
//
// Every request is followed by a round trip, so that KWin has handled it (and
// passed it on to the client under the pointer or with the keyboard) before the
// program ends. Exits 0 on success, 1 when the compositor lacks what is needed,
// 2 on a bad command line.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fake-input-client-protocol.h"

namespace {

struct Output {
    wl_output* output = nullptr;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
    std::vector<Output*> outputs;
};

void OutputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                    const char*, const char*, int32_t) {
    auto* output = static_cast<Output*>(data);
    output->x = x;
    output->y = y;
}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* output = static_cast<Output*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        output->width = width;
        output->height = height;
    }
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, int32_t) {}
void OutputName(void* data, wl_output*, const char* name) {
    static_cast<Output*>(data)->name = name;
}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputName, OutputDescription};

void AnnounceGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 4) {
        auto* output = new Output;
        output->output =
            static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 4));
        wl_output_add_listener(output->output, &kOutputListener, output);
        globals->outputs.push_back(output);
    }
}
void RemoveGlobal(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistryListener = {AnnounceGlobal, RemoveGlobal};

// The evdev code of a key by its XKB name, on a US keyboard; 0 for a name not known.
uint32_t KeyCode(const std::string& name) {
    struct Named {
        const char* name;
        uint32_t code;
    };
    static const Named kNamed[] = {
        {"Escape", KEY_ESC},        {"Return", KEY_ENTER},       {"Tab", KEY_TAB},
        {"space", KEY_SPACE},       {"Alt_L", KEY_LEFTALT},      {"Alt_R", KEY_RIGHTALT},
        {"Shift_L", KEY_LEFTSHIFT}, {"Control_L", KEY_LEFTCTRL}, {"Super_L", KEY_LEFTMETA},
    };
    for (const Named& key : kNamed)
        if (name == key.name) return key.code;
    if (name.size() != 1) return 0;
    // The rows of a US keyboard, each with the code of its first key.
    struct Row {
        const char* keys;
        uint32_t first;
    };
    static const Row kRows[] = {
        {"1234567890", KEY_1}, {"qwertyuiop", KEY_Q}, {"asdfghjkl", KEY_A}, {"zxcvbnm", KEY_Z}};
    for (const Row& row : kRows)
        if (const char* at = std::strchr(row.keys, name[0])) return row.first + (at - row.keys);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: kwin_fake_input hold | key NAME | move X Y | click | outputs\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) return Usage();
    const std::string& command = arguments[0];
    uint32_t key = 0;
    if (command == "key") {
        if (arguments.size() != 2) return Usage();
        key = KeyCode(arguments[1]);
        if (key == 0) {
            std::fprintf(stderr, "kwin_fake_input: unknown key %s\n", arguments[1].c_str());
            return 2;
        }
    } else if (command == "move") {
        if (arguments.size() != 3) return Usage();
    } else if (command != "hold" && command != "click" && command != "outputs") {
        return Usage();
    }

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwin_fake_input: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    // The outputs' events come in the second round.
    wl_display_roundtrip(display);

    if (command == "outputs") {
        for (const Output* output : globals.outputs)
            std::printf("%s %d %d %d %d\n", output->name.c_str(), output->x, output->y,
                        output->width, output->height);
        return globals.outputs.empty() ? 1 : 0;
    }
    if (!globals.fakeInput) {
        std::fprintf(stderr, "kwin_fake_input: the compositor offers no fake input\n");
        return 1;
    }
    org_kde_kwin_fake_input* input = globals.fakeInput;
    // KWin takes no event from a device that has not said who it is.
    org_kde_kwin_fake_input_authenticate(input, "zenuva tests", "end-to-end tests");
    if (command == "key") {
        org_kde_kwin_fake_input_keyboard_key(input, key, WL_KEYBOARD_KEY_STATE_PRESSED);
        wl_display_roundtrip(display);
        org_kde_kwin_fake_input_keyboard_key(input, key, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (command == "move") {
        org_kde_kwin_fake_input_pointer_motion_absolute(
            input, wl_fixed_from_int(std::atoi(arguments[1].c_str())),
            wl_fixed_from_int(std::atoi(arguments[2].c_str())));
    } else if (command == "click") {
        org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
        wl_display_roundtrip(display);
        org_kde_kwin_fake_input_button(input, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    }
    if (wl_display_roundtrip(display) < 0) {
        std::fprintf(stderr, "kwin_fake_input: the compositor closed the connection\n");
        return 1;
    }
    if (command != "hold") return 0;
    std::printf("ready\n");
    std::fflush(stdout);
    // The device lives as long as the connection.
    while (wl_display_dispatch(display) != -1) {
    }
    return 0;
}
