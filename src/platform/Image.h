// An image control: a surface of 32-bit pixels exactly the size set, shown 1:1
// at its place in the owning form. The surface is made when its canvas is first
// used, with the control's size at that moment. Changes made through the canvas
// are collected and sent to the screen once the running handler has returned.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Canvas.h"
#include "Component.h"
#include "DamageTracker.h"
#include "ScreenOutput.h"

class TForm;

class TImage : public TComponent, private CanvasChanges {
  public:
    explicit TImage(TForm* owner);
    ~TImage() override;

    void SetLeft(int32_t left);
    void SetTop(int32_t top);
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    void SetVisible(bool visible);
    bool Visible() const;

    TCanvas& Canvas();

    // Gives the image a new size and an empty surface of that size, made at the
    // next use of the canvas; the old picture and its pending changes go.
    void SetSurfaceSize(int32_t width, int32_t height);

    // Replaces the surface with a picture in XPM form and takes its size.
    void LoadPicture(const char* const* xpm);

    std::function<void(TObject* sender, TShiftState shift, int32_t x, int32_t y)> OnMouseMove;

    // Sends the pending changes to the screen now rather than after the handler.
    void FlushChanges();
    // Sends the whole surface again at the next flush (the screen lost it).
    void Invalidate();

    // For the unit tests and the tick benchmark, which check and measure what the
    // flushes send; the program itself never reads them. What changed since the
    // last flush, and the pixels and rectangles (copied or filled) sent to the
    // screen so far.
    const DamageTracker& PendingChanges() const;
    int64_t PixelsSent() const;
    int64_t RectsSent() const;

    // Shows the surface through the host's output from now on, in the memory it
    // gives, keeping the picture; the image's own window is then never flushed.
    // Defined by the X11 layer, for the display module.
    void ShowThrough(HostOutput& output);

  private:
    void NoteChanged(const TRect& rect) override;
    void NoteSolid(const TRect& rect, uint32_t pixel) override;
    void NoteFilled(uint32_t pixel) override;

    // Each platform layer defines these: whether the surface exists, making it
    // (all white, Width() x Height()) and dropping it, (re)attaching the canvas to
    // it, arranging a flush once the running handler has returned, and sending
    // the pending changes (through SendChanges).
    bool HasSurface() const;
    void MakeSurface();
    void DropSurface();
    void AttachCanvas();
    void QueueFlush();
    void Present();

    TCanvas canvas_{*this};
    // What changed since the last flush; a hidden image collects nothing.
    DamageTracker pending_;
    bool flushQueued_ = false;
    bool visible_ = true;
    int64_t pixelsSent_ = 0;
    int64_t rectsSent_ = 0;

    struct Impl;
    std::unique_ptr<Impl> d;
};
