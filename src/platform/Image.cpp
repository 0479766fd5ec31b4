// What an image does alike on every platform: it makes its surface at the first
// use of the canvas, collects the canvas's changes while it is shown, and sends
// them to the screen in one flush, counting them.
#include "Image.h"

TCanvas& TImage::Canvas() {
    if (!HasSurface() && Width() > 0 && Height() > 0) {
        MakeSurface();
        AttachCanvas();
    }
    return canvas_;
}

void TImage::SetSurfaceSize(int32_t width, int32_t height) {
    DropSurface();
    canvas_.Attach(nullptr, 0, 0, 0, nullptr);
    pending_.Clear();
    SetWidth(width);
    SetHeight(height);
}

const DamageTracker& TImage::PendingChanges() const { return pending_; }
int64_t TImage::PixelsSent() const { return pixelsSent_; }
int64_t TImage::RectsSent() const { return rectsSent_; }
bool TImage::Visible() const { return visible_; }

void TImage::NoteChanged(const TRect& rect) {
    if (!visible_) return;
    pending_.Add(rect);
    QueueFlush();
}

void TImage::NoteSolid(const TRect& rect, uint32_t pixel) {
    if (!visible_) return;
    pending_.AddSolid(rect, pixel);
    QueueFlush();
}

void TImage::NoteFilled(uint32_t pixel) {
    if (!visible_) return;
    pending_.AddFill(pixel);
    QueueFlush();
}

void TImage::Invalidate() { NoteChanged(pending_.Bounds()); }

void TImage::FlushChanges() {
    flushQueued_ = false;
    Present();
    pixelsSent_ += pending_.Pixels();
    rectsSent_ += static_cast<int64_t>(pending_.Rects().size() + pending_.Solids().size());
    pending_.Clear();
}
