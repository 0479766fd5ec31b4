// The module's command line, its setting options made from the settings' table.
#include "ModuleOptions.h"

#include <charconv>
#include <sstream>

namespace {

constexpr char kProgram[] = "zenuva";

std::string_view WithoutDashes(std::string_view argument) {
    if (argument.starts_with("--")) return argument.substr(2);
    if (argument.starts_with("-")) return argument.substr(1);
    return {};
}

std::optional<int64_t> ParseInteger(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

const SettingOption* FindOption(std::string_view name) {
    for (const SettingOption& option : SettingOptions())
        if (name == option.name) return &option;
    return nullptr;
}

// The option's value for a number argument: within range, with a message when it
// was not; none when the argument is not a number at all.
std::optional<int32_t> NumberValue(const SettingOption& option, std::string_view text,
                                   std::ostream& messages) {
    const std::optional<int64_t> number = ParseInteger(text);
    if (!number) {
        messages << kProgram << ": --" << option.name << " needs a whole number from " << option.min
                 << " to " << option.max << ", not \"" << text << "\"; the option is ignored\n";
        return {};
    }
    int64_t value = *number;
    if (value < option.min || value > option.max) {
        value = value < option.min ? option.min : option.max;
        messages << kProgram << ": --" << option.name << " " << text << " is outside " << option.min
                 << " to " << option.max << "; using " << value << "\n";
    }
    return static_cast<int32_t>(value) + option.offset;
}

}  // namespace

const std::vector<SettingOption>& SettingOptions() {
    static const std::vector<SettingOption> options = [] {
        std::vector<SettingOption> list;
        for (const SettingLimits& setting : kSettings)
            list.push_back({setting.option, setting.lowest + setting.shownOffset,
                            setting.highest + setting.shownOffset, -setting.shownOffset,
                            setting.IsSwitch(), setting.field});
        return list;
    }();
    return options;
}

std::optional<uint32_t> ParseWindowId(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id == 0)
        return {};
    return id;
}

ModuleOptions ParseModuleOptions(const std::vector<std::string>& arguments,
                                 std::ostream& messages) {
    ModuleOptions result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::string_view name = WithoutDashes(argument);
        const bool hasValue = i + 1 < arguments.size();

        if (name == "root") {
            result.root = true;
        } else if (name == "help" || name == "h") {
            result.help = true;
        } else if (name == "window-id") {
            if (!hasValue) {
                result.error = argument + " needs a window id";
                return result;
            }
            result.windowId = ParseWindowId(arguments[++i]);
            if (!result.windowId) {
                result.error = "\"" + arguments[i] + "\" is not a window id";
                return result;
            }
        } else if (const SettingOption* option = FindOption(name); option && option->isSwitch) {
            result.settings.push_back({option, kSwitchOn});
        } else if (const SettingOption* negated =
                       name.starts_with("no-") ? FindOption(name.substr(3)) : nullptr;
                   negated && negated->isSwitch) {
            result.settings.push_back({negated, kSwitchOff});
        } else if (option) {
            if (!hasValue) {
                messages << kProgram << ": " << argument
                         << " needs a value; the option is ignored\n";
                continue;
            }
            if (const auto value = NumberValue(*option, arguments[++i], messages))
                result.settings.push_back({option, *value});
        } else {
            messages << kProgram << ": unknown option \"" << argument
                     << "\" is ignored (--help lists them)\n";
        }
    }
    return result;
}

void ApplySettings(const std::vector<SettingValue>& settings, const SettingsFields& fields) {
    for (const SettingValue& setting : settings)
        setting.option->field(fields) = setting.value;
}

std::string UsageText() {
    std::ostringstream text;
    text << "Usage: " << kProgram << " [--window-id ID | --root] [options]\n"
         << "Draws the Zenuva scene into the window XScreenSaver names in XSCREENSAVER_WINDOW,\n"
         << "or the window ID (decimal or 0x hex), or the root window.\n"
         << "Each option overrides the settings file for this run:\n";
    for (const SettingOption& option : SettingOptions()) {
        if (option.isSwitch)
            text << "  --" << option.name << " | --no-" << option.name << "\n";
        else
            text << "  --" << option.name << " N   (" << option.min << " to " << option.max
                 << ")\n";
    }
    return text.str();
}
