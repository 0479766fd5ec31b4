// The order of a flush, the same whichever way leads to the screen.
#include "ScreenOutput.h"

#include "Canvas.h"

namespace {

// The memory must hold the rectangle's pixels before the screen copies it.
bool CopyOne(const TRect& rect, const TCanvas& surface, ScreenOutput& output) {
    surface.WriteOut(rect);
    return output.Copy(rect);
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
    for (const TRect& r : changes.Rects())
        if (!CopyOne(r, surface, output)) return false;
    output.Send();
    return true;
}

bool SendCopies(std::span<const TRect> rects, const TCanvas& surface, ScreenOutput& output) {
    for (const TRect& r : rects)
        if (!CopyOne(r, surface, output)) return false;
    output.Send();
    return true;
}
