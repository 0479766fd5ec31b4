// Single pixels set on a surface, kept in the order they were set and written to
// the surface's memory only when that memory is next read or written over around
// them, or when too many places wait. The screen fills a set pixel itself and
// needs none of them in memory, and a fill of the whole surface drops them all:
// fireflies that blink over a sea changing colour on every tick then cost no
// memory writes, where writing each dot at once touched three scattered rows (and
// pages) of a surface that the X server's fill had just pushed out of every cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Rect.h"

class DeferredPixels {
  public:
    // Three blinks of 500 five-pixel dots between two fills of the whole surface,
    // at 12 bytes a pixel. Beyond it those that newer ones hide are dropped, and
    // where that frees too little, all are written out at once.
    static constexpr size_t kCapacity = 8192;
    // The pixels are kept in bands of this many rows, so that writing out a
    // swimmer's box looks only at the few bands it crosses. A pixel's position is
    // in one band only: the order between bands does not matter.
    static constexpr int32_t kBandShift = 6;

    struct Pixel {
        int32_t x, y;
        uint32_t value;
    };

    // For a surface of the height, with no pixel kept.
    void Reset(int32_t height);
    bool IsFull() const { return count_ >= kCapacity; }
    // Makes room by dropping each pixel that a newer one at its place hides: the
    // fireflies blink on the same places over and over. Says whether that left at
    // least half the room free; if not, the caller writes them all out.
    bool DropHidden();
    // Keeps (x, y), on the surface, as set to the value; room must be left.
    void Add(int32_t x, int32_t y, uint32_t value) {
        bands_[static_cast<size_t>(y >> kBandShift)].push_back({x, y, value});
        ++count_;
    }
    // The whole surface was drawn over: no pixel kept is shown any more.
    void Drop();
    // The value last set at (x, y), on the surface, if it is still kept.
    std::optional<uint32_t> At(int32_t x, int32_t y) const;
    // Whether a band that the rectangle crosses keeps any pixel (a true may be
    // spurious, a false never is).
    bool MayBeIn(const TRect& rect) const;

    // Hands write every kept pixel inside the rectangle, in the order they were
    // set, and keeps only the others.
    template <typename Write>
    void TakeIn(const TRect& rect, Write&& write) {
        if (count_ == 0) return;
        const BandSpan span = BandsOf(rect);
        for (size_t band = span.first; band < span.end; ++band) {
            std::vector<Pixel>& pixels = bands_[band];
            size_t kept = 0;
            for (const Pixel& p : pixels) {
                if (p.x >= rect.Left && p.x < rect.Right && p.y >= rect.Top && p.y < rect.Bottom)
                    write(p);
                else
                    pixels[kept++] = p;
            }
            count_ -= pixels.size() - kept;
            pixels.resize(kept);
        }
    }

  private:
    struct BandSpan {
        size_t first, end;
    };
    // The bands holding any row of the rectangle; none when it misses them all.
    BandSpan BandsOf(const TRect& rect) const;

    // The places seen while dropping hidden pixels: an open-addressed table, kept
    // between uses so that it is not allocated anew each time.
    class PlaceSet {
      public:
        // Empty, with room for this many places.
        void Empty(size_t most);
        // Adds the place; false if it was there already.
        bool Insert(int32_t x, int32_t y);

      private:
        // No place on a surface has both coordinates at -1.
        static constexpr uint64_t kNoPlace = ~uint64_t{0};
        std::vector<uint64_t> slots_;
    };

    std::vector<std::vector<Pixel>> bands_;
    size_t count_ = 0;
    PlaceSet places_;
};
