// A way to the screen for an image's surface: the few things every way does
// (the X server's shared memory, the toolkit's painter, a host's window, GDI),
// and the one order a flush sends the changes in.
#pragma once

#include <cstdint>
#include <span>

#include "DamageTracker.h"
#include "Rect.h"
#include "SurfaceReader.h"

class TCanvas;

class ScreenOutput : public SurfaceReader {
  public:
    virtual ~ScreenOutput() = default;

    // Fills the whole surface's place on the screen (bounds) with one pixel
    // value: a run of one rectangle, unless the way knows better.
    virtual void FillWhole(const TRect& bounds, uint32_t pixel) {
        const SolidRect whole{bounds, pixel};
        FillRun({&whole, 1});
    }
    // Fills rectangles that share one pixel value, in one request where the way
    // allows it.
    virtual void FillRun(std::span<const SolidRect> run) = 0;
    // Copies one rectangle of the surface's memory to the same place on the
    // screen; false when this way can show nothing more.
    virtual bool Copy(const TRect& rect) = 0;
    // Sends what the calls above queued.
    virtual void Send() {}
    // WaitUntilRead (the canvas asks before each write): a way whose screen copies
    // from the memory later than Copy returns waits there for it.
};

// A way to the screen that the image's host owns, drawn into a window the host
// names rather than the image's own: it also gives the memory the image draws in.
class HostOutput : public ScreenOutput {
  public:
    // Memory for a surface of that size, rows of width pixels each, that Copy
    // reads from; it stays until the next call.
    virtual uint32_t* MemoryFor(int32_t width, int32_t height) = 0;
};

// Sends the changes, each shown over the one before: the whole fill, then each
// run of solid areas of one value as one fill, then the copies, which carry the
// surface as it is now. False when a copy failed; what followed it is not sent.
bool SendChanges(const DamageTracker& changes, const TCanvas& surface, ScreenOutput& output);
// Copies the rectangles of the surface (an exposed region) and sends them.
bool SendCopies(std::span<const TRect> rects, const TCanvas& surface, ScreenOutput& output);
