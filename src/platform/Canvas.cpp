// Drawing on a 32-bit surface in memory, each change reported to its owner.
#include "Canvas.h"

#include <algorithm>

void TCanvas::Attach(uint32_t* bits, int32_t width, int32_t height, ptrdiff_t stride,
                     SurfaceReader* reader) {
    bits_ = bits;
    reader_ = reader;
    width_ = width;
    height_ = height;
    stride_ = stride;
    deferred_.Reset(width, height);
    pixels_.Reset(height);
}

void TCanvas::WriteOut(const TRect& rect) const {
    // The server is waited for only when memory is to be written: a wait is a
    // round trip.
    if (deferred_.WaitsIn(rect)) {
        AwaitServer();
        deferred_.WriteOut(rect, bits_, stride_);
    }
    // The kept pixels follow the fill because they were set after it; the other order would paint
    // over them.
    WritePixelsOut(rect);
}

void TCanvas::WritePixelsOut(const TRect& rect) const {
    pixels_.TakeIn(rect, [this](const DeferredPixels::Pixel& p) {
        AwaitServer();
        // A fill still pending under the pixel goes to memory first, for this one pixel only: for
        // (5, 2) the rectangle is {5, 2, 6, 3}. Written later, it would erase the pixel.
        if (deferred_.Waits(p.x, p.y))
            deferred_.WriteOut({p.x, p.y, p.x + 1, p.y + 1}, bits_, stride_);
        Row(p.y)[p.x] = p.value;
    });
}

const uint32_t* TCanvas::RowPixels(int32_t y, int32_t left, int32_t right) const {
    WriteOut({left, y, right, y + 1});
    return Row(y) + left;
}

void TCanvas::FillRect(const TRect& rect) {
    const TRect r = rect.Intersected(Bounds());
    if (r.IsEmpty()) return;
    const uint32_t pixel = ToSurfacePixel(Brush.Color);
    // A fill of everything is only remembered, and the kept pixels are dropped because it covers
    // them. A larger rectangle counts too, since the comparison comes after clipping.
    if (r == Bounds()) {
        deferred_.Start(pixel);
        pixels_.Drop();
        owner_.NoteFilled(pixel);
        return;
    }
    // Older pending drawing must reach memory before this fill, or it would later be written over
    // it.
    PrepareToWrite(r);
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        std::fill(Row(y) + r.Left, Row(y) + r.Right, pixel);
    owner_.NoteSolid(r, pixel);
}

TColor TCanvas::Pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
    // Newest first: a kept pixel lies over the pending fill, which lies over memory.
    if (const std::optional<uint32_t> set = pixels_.At(x, y)) return FromSurfacePixel(*set);
    if (deferred_.Waits(x, y)) return FromSurfacePixel(deferred_.Pixel());
    return FromSurfacePixel(Row(y)[x]);
}

void TCanvas::SetPixel(int32_t x, int32_t y, TColor colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The store needs room before Add; memory is written only if DropHidden() returns false.
    if (pixels_.IsFull() && !pixels_.DropHidden()) WritePixelsOut(Bounds());
    const uint32_t pixel = ToSurfacePixel(colour);
    pixels_.Add(x, y, pixel);
    owner_.NoteSolid({x, y, x + 1, y + 1}, pixel);
}

void TCanvas::CopyMasked(int32_t x, int32_t y, int32_t width, int32_t height, const TCanvas& mask,
                         const TCanvas& colour) {
    const int64_t w = std::min<int64_t>({width, mask.width_, colour.width_});
    const int64_t h = std::min<int64_t>({height, mask.height_, colour.height_});
    // The corners are summed in 64 bits, so a large x cannot wrap. With x = -3 and w = 10 on a
    // wide surface, r spans columns 0 to 6 and the source columns 3 to 9.
    const TRect r = RectFromCorners(x, y, int64_t{x} + w, int64_t{y} + h).Intersected(Bounds());
    if (r.IsEmpty()) return;
    // The sources' alpha byte stays out of the XOR so the surface stays opaque.
    constexpr uint32_t kRgb = 0x00FFFFFF;
    const TRect source{r.Left - x, r.Top - y, r.Right - x, r.Bottom - y};
    // The loop reads the sources' rows straight from memory, so their pending drawing must be
    // there first.
    mask.WriteOut(source);
    colour.WriteOut(source);
    PrepareToWrite(r);
    for (int32_t ty = r.Top; ty < r.Bottom; ++ty) {
        uint32_t* target = Row(ty);
        const uint32_t* m = mask.Row(ty - y);
        const uint32_t* c = colour.Row(ty - y);
        // White mask and black colour keep the target; black mask and colour 0xFF00FF00 give
        // 0xFF000000 ^ 0x0000FF00 = 0xFF00FF00.
        for (int32_t tx = r.Left; tx < r.Right; ++tx)
            target[tx] = (target[tx] & m[tx - x]) ^ (c[tx - x] & kRgb);
    }
    owner_.NoteChanged(r);
}
