/*
 * Finds the desktop's scale by fetching the root window's resource string in one round trip,
 * scanning it line by line for the resolution and turning that into a whole scale. The scan works
 * on views into the server's reply, which must therefore outlive it; only a number leaves. Nothing
 * is cached, so each call sees the resources as they are then.
 */
#include "DesktopResolution.h"

#include <charconv>
#include <cmath>
#include <string>

#include "ScreenResolution.h"
#include "XcbReply.h"

namespace {

constexpr std::string_view kDotsPerInchResource = "Xft.dpi:";
// Far more than any root window's resources hold, in 32-bit units.
constexpr uint32_t kMostResourceWords = 1 << 20;

// "\t192\r" gives "192"; blank text gives an empty view, which later fails to parse as a number.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<int32_t> XftDotsPerInch(std::string_view resources) {
    std::optional<int32_t> found;
    while (!resources.empty()) {
        const size_t end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // A last line without a newline is still read: the rest then becomes empty, which ends the
        // loop.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (!line.starts_with(kDotsPerInchResource)) continue;
        const std::string_view value = Trimmed(line.substr(kDotsPerInchResource.size()));
        double dotsPerInch = 0;
        // from_chars ignores the locale, and the whole value must be used up: "143.6" gives 144,
        // while "96,5" stops at the comma and is passed over, leaving an earlier valid line in
        // force.
        const auto [rest, error] =
            std::from_chars(value.data(), value.data() + value.size(), dotsPerInch);
        // The last line of a name counts, as in the X resource database.
        if (error == std::errc{} && rest == value.data() + value.size() && dotsPerInch >= 1 &&
            dotsPerInch <= INT32_MAX)
            found = static_cast<int32_t>(std::lround(dotsPerInch));
    }
    return found;
}

int32_t DesktopScaleOf(xcb_connection_t* c, xcb_window_t root) {
    const Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, kMostResourceWords),
                               nullptr));
    // The format is 0 when the root has no such property.
    if (!property || property->format != 8) return 1;
    const std::string_view resources(
        static_cast<const char*>(xcb_get_property_value(property.get())),
        static_cast<size_t>(xcb_get_property_value_length(property.get())));
    const std::optional<int32_t> dotsPerInch = XftDotsPerInch(resources);
    return dotsPerInch ? ScaleOfResolution(*dotsPerInch) : 1;
}
