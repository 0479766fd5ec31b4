/*
 * Keeps one watch on the root window's resources and answers scale queries from the value it
 * holds. The first call that finds both the application and an X connection creates the watch,
 * which reads the scale, selects property changes and installs itself as a native event filter.
 * From then on the toolkit's event loop drives it: a change of the resources makes it read the
 * scale again and call the listener if the value differs.
 */
#include "ToolkitDesktopScale.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <optional>

#include "DesktopResolution.h"
#include "X11Connection.h"
#include "XcbReply.h"

namespace {

constexpr uint8_t kEventTypeMask = 0x7F;  // without the bit of a sent event

xcb_window_t FirstRoot(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Watches the root window's resources on the toolkit's connection.
class ResourceWatch final : public QAbstractNativeEventFilter {
  public:
    // The scale is read through root_, so root_ must stay declared before scale_.
    explicit ResourceWatch(xcb_connection_t* c)
        : root_(FirstRoot(c)), scale_(DesktopScaleOf(c, root_)) {
        // The toolkit selects property changes on the root already; this adds
        // them to whatever it selects, never replacing its mask.
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root_), nullptr));
        const uint32_t mask =
            (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    int32_t Scale() const { return scale_; }
    std::function<void()> changed;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & kEventTypeMask) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window != root_ || notify->atom != XCB_ATOM_RESOURCE_MANAGER) return false;
        // Read afresh from the server, since the event names the property but does not carry its
        // value. Removed resources bring the scale back to 1.
        const int32_t scale = DesktopScaleOf(X11Connection(), root_);
        // Resources are also rewritten for other settings, which must not disturb the listener.
        // The new scale is stored first, so a listener that asks for it gets the new value.
        if (scale != scale_) {
            scale_ = scale;
            if (changed) changed();
        }
        return false;  // the toolkit sees it too
    }

  private:
    xcb_window_t root_;
    int32_t scale_;
};

// A failed attempt is not remembered, so a later call tries again. The watch is never deleted,
// which keeps the installed filter valid.
ResourceWatch* Watch() {
    static ResourceWatch* watch = nullptr;
    if (!watch && QCoreApplication::instance())
        if (xcb_connection_t* c = X11Connection()) watch = new ResourceWatch(c);
    return watch;
}

}  // namespace

int32_t ToolkitDesktopScale() {
    const ResourceWatch* watch = Watch();
    return watch ? watch->Scale() : 1;
}

void OnToolkitDesktopScaleChange(std::function<void()> changed) {
    // Without a watch the callback is dropped, so register once the application exists.
    if (ResourceWatch* watch = Watch()) watch->changed = std::move(changed);
}
