// The swimmer sprites: three pictures of the creature, each kept as one XPM from
// which both the colour image and the mask are derived, and the masked drawing
// that lays a picture over the surface inside the creature's outline only.
#include "Zenuva1.h"

namespace {
#include "lowered.xpm"
#include "raised.xpm"
#include "spread.xpm"

// The mask is white exactly where the picture shows the black background: the
// mask rule holds by construction.
void DeriveMask(TImage& colour, TImage& mask) {
    TCanvas& source = colour.Canvas();
    mask.SetWidth(source.Width());
    mask.SetHeight(source.Height());
    TCanvas& target = mask.Canvas();
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x)
            target.SetPixel(x, y, source.Pixel(x, y) == clBlack ? clWhite : clBlack);
}
}  // namespace

void TForm1::LoadSprites() {
    const struct {
        TImage* mask;
        TImage* colour;
        const char* const* picture;
    } pairs[] = {{Image2, Image3, raised}, {Image4, Image5, spread}, {Image6, Image7, lowered}};
    for (const auto& pair : pairs) {
        pair.mask->SetVisible(false);
        pair.colour->SetVisible(false);
        pair.colour->LoadPicture(pair.picture);
        DeriveMask(*pair.colour, *pair.mask);
    }
}

void TForm1::DrawSwimmer(int32_t frame, int32_t width, int32_t height, int32_t x, int32_t y) {
    // Frames 0 to 3 flap raised, spread, lowered, spread.
    TImage* mask;
    TImage* colour;
    switch (frame) {
        case 0: mask = Form1->Image2, colour = Form1->Image3; break;
        case 1:
        case 3: mask = Form1->Image4, colour = Form1->Image5; break;
        case 2: mask = Form1->Image6, colour = Form1->Image7; break;
        default: return;
    }
    Form1->Image1->Canvas().CopyMasked(x, y, width, height, mask->Canvas(), colour->Canvas());
}

void TForm1::DrawActiveSwimmers() {
    for (int32_t i = 0; i <= LastActiveSwimmer(); ++i)
        DrawSwimmer(Frame[i], SpriteWidth, SpriteHeight, PosX[i], PosY[i]);
}
