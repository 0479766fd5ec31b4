// A fill of a whole surface that reaches the surface's memory only where the
// surface is next drawn on or read, one tile at a time. The screen is filled by
// the window system itself and needs none of these pixels, so a sea that changes
// colour on every tick costs memory writes only around the fireflies and the
// swimmers drawn over it, not the whole surface (33 MB at 3840x2160) each time.
// A tile is 16 pixels of one row, 64 bytes: one cache line where the rows start
// on one, as a surface of whole pages of 16-pixel-wide rows does. Writing a tile
// out then touches only the line the drawing itself touches; a square tile
// would reach into rows (and pages) the drawing never uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Rect.h"

class DeferredFill {
  public:
    static constexpr int32_t kTileShift = 4;
    static constexpr int32_t kTileWidth = 1 << kTileShift;

    // For a surface of the size whose memory holds every one of its pixels.
    void Reset(int32_t width, int32_t height);
    // The whole surface is now the pixel value; nothing is written yet.
    void Start(uint32_t pixel);
    // Whether (x, y), on the surface, is the fill's and not yet in memory.
    bool Waits(int32_t x, int32_t y) const {
        return waitingTiles_ != 0 && TileWaits(TileIndex(x >> kTileShift, y));
    }
    bool WaitsIn(const TRect& rect) const;
    uint32_t Pixel() const { return pixel_; }
    // Writes the fill into every tile of the rectangle (clipped to the surface)
    // that still lacks it.
    void WriteOut(const TRect& rect, uint32_t* bits, ptrdiff_t stride);

  private:
    size_t TileIndex(int32_t column, int32_t row) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) +
               static_cast<size_t>(column);
    }
    // One bit a tile, set while the fill is not in its memory: 64 KiB at
    // 3840x2160, against the surface's 33 MB.
    static constexpr size_t kBitsPerWord = 64;
    bool TileWaits(size_t tile) const {
        return (waiting_[tile / kBitsPerWord] >> (tile % kBitsPerWord)) & 1;
    }
    void SetTileWritten(size_t tile) {
        waiting_[tile / kBitsPerWord] &= ~(uint64_t{1} << (tile % kBitsPerWord));
    }
    // The tiles that hold any pixel of the rectangle, clipped to the surface;
    // none when the first is past the last.
    struct TileSpan {
        int32_t firstColumn, lastColumn, firstRow, lastRow;
    };
    TileSpan TilesOf(const TRect& rect) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t columns_ = 0;
    size_t tiles_ = 0;
    std::vector<uint64_t> waiting_;
    size_t waitingTiles_ = 0;
    uint32_t pixel_ = 0;
};
