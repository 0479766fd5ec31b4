// Drawing on a 32-bit surface: brush fills, single pixels and the masked copy
// that lays a sprite over whatever the surface holds. Every change is reported
// to the surface's owner so that only changed areas reach the screen. A fill of
// the whole surface, and a single pixel, reach memory only where it is drawn on
// or read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Color.h"
#include "DeferredFill.h"
#include "DeferredPixels.h"
#include "Rect.h"
#include "SurfaceReader.h"

class TImage;

// Whoever keeps the canvas's changes for the screen: told of every change, in
// the kind that lets the screen fill rather than copy where it can.
class CanvasChanges {
  public:
    virtual void NoteChanged(const TRect& rect) = 0;
    virtual void NoteSolid(const TRect& rect, uint32_t pixel) = 0;
    virtual void NoteFilled(uint32_t pixel) = 0;

  protected:
    ~CanvasChanges() = default;
};

struct TBrush {
    TColor Color = clWhite;
};

class TCanvas {
  public:
    TBrush Brush;

    // Fills the rectangle (right and bottom exclusive) with the brush colour,
    // clipped to the surface.
    void FillRect(const TRect& rect);

    // The colour at (x, y); off the surface there is none, and clBlack is given.
    TColor Pixel(int32_t x, int32_t y) const;
    // Sets one pixel; a pixel off the surface is skipped.
    void SetPixel(int32_t x, int32_t y, TColor colour);

    // Lays a width x height block from the origin of mask and colour at (x, y):
    // every target pixel becomes (target AND mask) XOR colour, clipped to this
    // surface and to both sources.
    void CopyMasked(int32_t x, int32_t y, int32_t width, int32_t height, const TCanvas& mask,
                    const TCanvas& colour);

    // The pixels left to right - 1 of row y (within the surface), stored as
    // 0xffRRGGBB: the first of them, the others following it.
    const uint32_t* RowPixels(int32_t y, int32_t left, int32_t right) const;

    // Makes the surface's memory hold every pixel of the rectangle, for those
    // who read that memory directly: the screen, when it copies from it.
    void WriteOut(const TRect& rect) const;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

  private:
    friend class TImage;
    explicit TCanvas(CanvasChanges& owner) : owner_(owner) {}
    // Draws into the memory from now on; the screen, when it reads that memory
    // after a copy returns, is asked before every write.
    void Attach(uint32_t* bits, int32_t width, int32_t height, ptrdiff_t stride,
                SurfaceReader* reader);
    uint32_t* Row(int32_t y) const { return bits_ + y * stride_; }
    TRect Bounds() const { return {0, 0, width_, height_}; }
    // Every write to memory comes after this: the X server may still be reading
    // the surface for the last flush, and must see the pixels of then.
    void AwaitServer() const {
        if (reader_) reader_->WaitUntilRead();
    }
    // Ready to write over the rectangle: the server is done reading, and the
    // pending fill and pixels are in memory there, so that what is not
    // overwritten is right.
    void PrepareToWrite(const TRect& rect) const {
        AwaitServer();
        deferred_.WriteOut(rect, bits_, stride_);
        WritePixelsOut(rect);
    }
    // Writes the kept single pixels inside the rectangle to memory, the fill
    // first where it is still pending under them, once the server is done reading.
    void WritePixelsOut(const TRect& rect) const;

    CanvasChanges& owner_;
    SurfaceReader* reader_ = nullptr;
    uint32_t* bits_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    ptrdiff_t stride_ = 0;  // in pixels
    // Writing out the pending fill and pixels changes memory, never the picture:
    // reads of the picture may do it. The pixels were set after the fill.
    mutable DeferredFill deferred_;
    mutable DeferredPixels pixels_;
};
