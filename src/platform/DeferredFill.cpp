/*
 * Tracks with one bit per tile which parts of a surface still lack a fill's pixel in memory. Start
 * sets the bits without touching the surface, and WriteOut later fills just the waiting tiles a
 * rectangle touches and clears their bits. The count of waiting tiles lets queries and writes
 * return at once when none is left. Reset has to come before Start, since it sizes the bit words
 * and the tile count.
 */
#include "DeferredFill.h"

#include <algorithm>

void DeferredFill::Reset(int32_t width, int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounded up so that a partial tile at the right edge counts: a width of 20 gives 2 columns.
    columns_ = (width_ + kTileWidth - 1) >> kTileShift;
    tiles_ = static_cast<size_t>(columns_) * static_cast<size_t>(height_);
    waiting_.assign((tiles_ + kBitsPerWord - 1) / kBitsPerWord, 0);
    waitingTiles_ = 0;
}

void DeferredFill::Start(uint32_t pixel) {
    pixel_ = pixel;
    // The bits past the last tile are set too; no tile index reaches them.
    std::fill(waiting_.begin(), waiting_.end(), ~uint64_t{0});
    waitingTiles_ = tiles_;
}

DeferredFill::TileSpan DeferredFill::TilesOf(const TRect& rect) const {
    const TRect r = rect.Intersected({0, 0, width_, height_});
    if (r.IsEmpty()) return {0, -1, 0, -1};
    // Right and Bottom are exclusive: Left 10 and Right 32 give columns 0 to 1, not 2.
    return {r.Left >> kTileShift, (r.Right - 1) >> kTileShift, r.Top, r.Bottom - 1};
}

bool DeferredFill::WaitsIn(const TRect& rect) const {
    if (waitingTiles_ == 0) return false;
    const TileSpan span = TilesOf(rect);
    for (int32_t row = span.firstRow; row <= span.lastRow; ++row)
        for (int32_t column = span.firstColumn; column <= span.lastColumn; ++column)
            if (TileWaits(TileIndex(column, row))) return true;
    return false;
}

void DeferredFill::WriteOut(const TRect& rect, uint32_t* bits, ptrdiff_t stride) {
    if (waitingTiles_ == 0) return;
    const TileSpan span = TilesOf(rect);
    for (int32_t row = span.firstRow; row <= span.lastRow; ++row) {
        uint32_t* line = bits + row * stride;
        for (int32_t column = span.firstColumn; column <= span.lastColumn; ++column) {
            const size_t tile = TileIndex(column, row);
            if (!TileWaits(tile)) continue;
            const int32_t left = column << kTileShift;
            // The last tile of a row may stick out past the surface; unclipped, the fill would run
            // beyond the row's pixels.
            const int32_t right = std::min(left + kTileWidth, width_);
            std::fill(line + left, line + right, pixel_);
            SetTileWritten(tile);
            --waitingTiles_;
        }
    }
}
