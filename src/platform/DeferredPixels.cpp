/*
 * Stores set pixels in bands of 64 rows, each band in the order of setting, so that a lookup or a
 * rectangle query visits only the bands concerned. The same place may be kept several times, and
 * the newest entry is the one that counts. The total count has to match the bands' sizes, as it
 * drives the early returns and the check for a full store.
 */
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
    count_ = 0;
    for (std::vector<Pixel>& band : bands_) {
        // From the newest back, each place's first is the one shown; the kept
        // close up at the band's end, still in the order they were set.
        places_.Empty(band.size());
        size_t kept = band.size();
        // The write position never falls below i, so no pixel is overwritten before it is looked
        // at.
        for (size_t i = band.size(); i-- > 0;)
            if (places_.Insert(band[i].x, band[i].y)) band[--kept] = band[i];
        band.erase(band.begin(), band.begin() + static_cast<ptrdiff_t>(kept));
        count_ += band.size();
    }
    // With a capacity of 8192, at most 4096 pixels may remain for this to succeed.
    return count_ <= kCapacity / 2;
}

void DeferredPixels::PlaceSet::Empty(size_t most) {
    size_t size = 16;
    // Keeps the table at most half full, so that Insert's probing, which has no other end, meets a
    // free slot; a power of two lets Insert wrap with a mask.
    while (size < 2 * most)
        size *= 2;
    slots_.assign(size, kNoPlace);
}

bool DeferredPixels::PlaceSet::Insert(int32_t x, int32_t y) {
    const uint64_t place = uint64_t{static_cast<uint32_t>(y)} << 32 | static_cast<uint32_t>(x);
    // Fibonacci hashing spreads neighbouring places over the table.
    constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = static_cast<size_t>((place * kGoldenRatio) >> 32) & mask;;
         slot = (slot + 1) & mask) {
        if (slots_[slot] == place) return false;
        if (slots_[slot] == kNoPlace) {
            slots_[slot] = place;
            return true;
        }
    }
}

std::optional<uint32_t> DeferredPixels::At(int32_t x, int32_t y) const {
    if (count_ == 0) return std::nullopt;
    const std::vector<Pixel>& band = bands_[static_cast<size_t>(y >> kBandShift)];
    // Searches from the back because an older value for the same place may still be in the band.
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
    // The end is one past the last band: rows 60 to 64 (Bottom 65) give bands 0 and 1, so the end
    // is 2.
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
