// The module's command line, its setting options those of the settings' table.
#include "ModuleOptions.h"

#include <charconv>
#include <sstream>

namespace {

constexpr char kProgram[] = "zenuva";

// The option's name without its one or two dashes. An argument without a leading dash gives an
// empty name, which matches none of the fixed options in ParseModuleOptions.
std::string_view WithoutDashes(std::string_view argument) {
    if (argument.starts_with("--")) return argument.substr(2);
    if (argument.starts_with("-")) return argument.substr(1);
    return {};
}

// The whole text must be the number: for "12abc" from_chars stops at the "a", short of the end,
// and the result is none. A number too large for 64 bits also gives none, so NumberValue reports
// it like text that is no number.
std::optional<int64_t> ParseInteger(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so "+5" has to lose its sign first.
    if (text.starts_with('+')) text.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

// The pointer leads into kSettings itself, since the loop goes by reference; SettingValue keeps it
// after this returns.
const SettingLimits* FindSetting(std::string_view option) {
    for (const SettingLimits& setting : kSettings)
        if (option == setting.option) return &setting;
    return nullptr;
}

int32_t LowestShown(const SettingLimits& setting) { return setting.lowest + setting.shownOffset; }
int32_t HighestShown(const SettingLimits& setting) { return setting.highest + setting.shownOffset; }

// The field's value for a number argument, kept within the range shown, with a
// message when it was not; none when the argument is not a number at all.
std::optional<int32_t> NumberValue(const SettingLimits& setting, std::string_view text,
                                   std::ostream& messages) {
    const int32_t lowest = LowestShown(setting), highest = HighestShown(setting);
    const std::optional<int64_t> number = ParseInteger(text);
    if (!number) {
        messages << kProgram << ": --" << setting.option << " needs a whole number from " << lowest
                 << " to " << highest << ", not \"" << text << "\"; the option is ignored\n";
        return {};
    }
    // Compared in 64 bits, so a number beyond int32_t is still brought to the nearer end of the
    // range and not cut off.
    int64_t value = *number;
    if (value < lowest || value > highest) {
        value = value < lowest ? lowest : highest;
        messages << kProgram << ": --" << setting.option << " " << text << " is outside " << lowest
                 << " to " << highest << "; using " << value << "\n";
    }
    // Back from the number shown to the one the field holds. With a shownOffset of 1 and a highest
    // of 9, an argument of 12 becomes 10, the highest shown, and is returned as 9.
    return static_cast<int32_t>(value) - setting.shownOffset;
}

}  // namespace

std::optional<uint32_t> ParseWindowId(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // std::from_chars does not accept the prefix even in base 16. "0x1A" is read as "1A",
        // giving 26, while a bare "0x" leaves nothing and is refused below.
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id, base);
    // An id wider than 32 bits fails with a range error, and a minus sign is refused because the
    // type is unsigned.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || id == 0)
        return {};
    return id;
}

// Only a bad or absent window id sets error and stops the reading; other mistakes go to messages
// and the loop carries on.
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
            // Moving i on consumes the value, so the loop does not read it again as an option.
            result.windowId = ParseWindowId(arguments[++i]);
            if (!result.windowId) {
                result.error = "\"" + arguments[i] + "\" is not a window id";
                return result;
            }
        } else if (const SettingLimits* setting = FindSetting(name);
                   setting && setting->IsSwitch()) {
            result.settings.push_back({setting, kSwitchOn});
        } else if (const SettingLimits* negated =
                       name.starts_with("no-") ? FindSetting(name.substr(3)) : nullptr;
                   negated && negated->IsSwitch()) {
            // Reached only when the name itself is not a switch. "no-" before the name of a number
            // setting falls through to the unknown options.
            result.settings.push_back({negated, kSwitchOff});
        } else if (setting) {
            // setting is still in scope from the condition above; here it is a number setting, the
            // switches having been handled.
            if (!hasValue) {
                messages << kProgram << ": " << argument
                         << " needs a value; the option is ignored\n";
                continue;
            }
            // The next argument is taken as the value even if it starts with a dash, which lets
            // negative numbers through. It is consumed also when NumberValue rejects it.
            if (const auto value = NumberValue(*setting, arguments[++i], messages))
                result.settings.push_back({setting, *value});
        } else {
            messages << kProgram << ": unknown option \"" << argument
                     << "\" is ignored (--help lists them)\n";
        }
    }
    return result;
}

void ApplySettings(const std::vector<SettingValue>& settings, SettingsFields& fields) {
    // Going in the order of the command line lets a repeated option overwrite its earlier value.
    for (const SettingValue& given : settings)
        given.setting->field(fields) = given.value;
}

std::string UsageText() {
    std::ostringstream text;
    text << "Usage: " << kProgram << " [--window-id ID | --root] [options]\n"
         << "Draws the Zenuva scene into the window XScreenSaver names in XSCREENSAVER_WINDOW,\n"
         << "or the window ID (decimal or 0x hex), or the root window.\n"
         << "Each option overrides the settings file for this run:\n";
    for (const SettingLimits& setting : kSettings) {
        if (setting.IsSwitch())
            text << "  --" << setting.option << " | --no-" << setting.option << "\n";
        else
            text << "  --" << setting.option << " N   (" << LowestShown(setting) << " to "
                 << HighestShown(setting) << ")\n";
    }
    return text.str();
}
