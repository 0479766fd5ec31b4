#include "DeferredPixels.h"

#include <algorithm>

void DeferredPixels::Reset(int32_t height) {
    const int32_t rows = std::max(height, 0);
    bands_.assign(static_cast<size_t>((rows + (1 << kBandShift) - 1) >> kBandShift), {});
    count_ = 0;
}

void DeferredPixels::Drop() {
    if (count_ == 0) return;
    for (std::vector<Pixel>& band : bands_)
        band.clear();
    count_ = 0;
}

bool DeferredPixels::DropHidden() {
    const auto byPlace = [](const Pixel& a, const Pixel& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    count_ = 0;
    for (std::vector<Pixel>& band : bands_) {
        // Grouped by place, each group in the order set: its last is the newest.
        std::stable_sort(band.begin(), band.end(), byPlace);
        size_t kept = 0;
        for (size_t i = 0; i < band.size(); ++i) {
            const bool newest = i + 1 == band.size() || byPlace(band[i], band[i + 1]);
            if (newest) band[kept++] = band[i];
        }
        band.resize(kept);
        count_ += kept;
    }
    return count_ <= kCapacity / 2;
}

std::optional<uint32_t> DeferredPixels::At(int32_t x, int32_t y) const {
    if (count_ == 0) return std::nullopt;
    const std::vector<Pixel>& band = bands_[static_cast<size_t>(y >> kBandShift)];
    const auto newest = std::find_if(band.rbegin(), band.rend(),
                                     [&](const Pixel& p) { return p.x == x && p.y == y; });
    if (newest == band.rend()) return std::nullopt;
    return newest->value;
}

DeferredPixels::BandSpan DeferredPixels::BandsOf(const TRect& rect) const {
    const int64_t rows = static_cast<int64_t>(bands_.size()) << kBandShift;
    const int64_t top = std::max<int64_t>(rect.Top, 0);
    const int64_t bottom = std::min<int64_t>(rect.Bottom, rows);
    if (rect.IsEmpty() || top >= bottom) return {0, 0};
    return {static_cast<size_t>(top >> kBandShift),
            static_cast<size_t>(((bottom - 1) >> kBandShift) + 1)};
}

bool DeferredPixels::MayBeIn(const TRect& rect) const {
    if (count_ == 0) return false;
    const BandSpan span = BandsOf(rect);
    for (size_t band = span.first; band < span.end; ++band)
        if (!bands_[band].empty()) return true;
    return false;
}
