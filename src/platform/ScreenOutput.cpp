// The order of a flush, the same whichever way leads to the screen.
#include "ScreenOutput.h"

#include "Canvas.h"

namespace {

// The memory must hold the rectangles' pixels before the screen copies them. All
// of them are written before the first copy: a write after a copy waits until
// the server has read it, a round trip.
bool CopyAll(std::span<const TRect> rects, const TCanvas& surface, ScreenOutput& output) {
    for (const TRect& r : rects)
        surface.WriteOut(r);
    for (const TRect& r : rects)
        if (!output.Copy(r)) return false;
    return true;
}

}  // namespace

bool SendChanges(const DamageTracker& changes, const TCanvas& surface, ScreenOutput& output) {
    if (changes.Fill()) output.FillWhole(changes.Bounds(), *changes.Fill());
    const std::vector<SolidRect>& solids = changes.Solids();
    for (size_t first = 0; first < solids.size();) {
        size_t end = first + 1;
        while (end < solids.size() && solids[end].Pixel == solids[first].Pixel)
            ++end;
        output.FillRun(std::span(solids).subspan(first, end - first));
        first = end;
    }
    if (!CopyAll(changes.Rects(), surface, output)) return false;
    output.Send();
    return true;
}

bool SendCopies(std::span<const TRect> rects, const TCanvas& surface, ScreenOutput& output) {
    if (!CopyAll(rects, surface, output)) return false;
    output.Send();
    return true;
}
