// The saver window's construction, step by step: the form and its components,
// the scene's defaults, the settings, the full-screen set-up, the scene laid out
// on the screen with its first picture, and the tick started. Laying the scene
// out serves a running scene too, when its size changes.
#include "Zenuva1.h"

#include "Screen.h"
#include "SettingsFile.h"

TForm1* Form1 = nullptr;

namespace {

// Image1's place and size in the form's layout, until the screen's size replaces it.
constexpr int32_t kLayoutImageWidth = 41;
constexpr int32_t kLayoutImageHeight = 58;

constexpr int32_t kTickMilliseconds = 60;

// Where the swimmers start, as fractions of the screen's width and height: a
// fifth, a half and five sevenths of the way across and down, so that they start
// apart.
struct Fraction {
    int64_t numerator, denominator;
};
constexpr Fraction kStartPlaces[kSwimmerSlots] = {{1, 5}, {1, 2}, {5, 7}};

int32_t PartOf(int32_t length, Fraction part) {
    return static_cast<int32_t>(length * part.numerator / part.denominator);
}

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    CreateComponents();
    SetSceneDefaults();
    ReadSettings();
    GoFullScreen();
    PlaceSwimmersAtStart(Screen->Width(), Screen->Height());
    // The first picture: the active swimmers on black.
    LayOutScene(Screen->Width(), Screen->Height(), clBlack);
    StartTick();
}

void TForm1::CreateComponents() {
    SetCaption("ゼヌーバスクリーンセーバ");
    SetBorderStyle(bsSingle);
    SetKeyPreview(true);
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
        FormMouseDown(s, b, sh, x, y);
    };
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this](TObject* s) { Timer1Timer(s); };
    Timer1->QuietTicksAhead = [this] { return QuietTicksAhead(); };
    Image1 = new TImage(this);
    Image1->SetLeft(0);
    Image1->SetTop(0);
    Image1->SetWidth(kLayoutImageWidth);
    Image1->SetHeight(kLayoutImageHeight);
    Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int32_t x, int32_t y) {
        Image1MouseMove(s, sh, x, y);
    };
    Image2 = new TImage(this);
    Image3 = new TImage(this);
    Image4 = new TImage(this);
    Image5 = new TImage(this);
    Image6 = new TImage(this);
    Image7 = new TImage(this);
    LoadSprites();
}

// The settings from their table, then the scene's own start values; every other
// field starts at 0.
void TForm1::SetSceneDefaults() {
    SetDefaults(*this);
    // Each swimmer a frame further into the wing beat.
    for (int32_t i = 0; i < kSwimmerSlots; ++i)
        Frame[i] = i;
    TickInterval = kTickMilliseconds;
    SeaCount = 1;
    SeaPhase = 1;
    SeaLevel = 1;
    GlowCount = 1;
    SpawnCount = 1;
    GlowPattern = 1;
    SpriteWidth = kSpriteWidth;
    SpriteHeight = kSpriteHeight;
    Mode = ModeWatching;
    FirstMove = 1;
}

void TForm1::ReadSettings() {
    ReadSettingsFile(*this);
    if (SettingsOverride) SettingsOverride(*this);
}

void TForm1::GoFullScreen() {
    SetWindowState(wsMaximized);
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    // A pointer movement over the form beyond the image (over another monitor's
    // cover, say) counts as over the scene, in the scene's coordinates.
    OnMouseMove = [this](TObject* s, TShiftState sh, int32_t x, int32_t y) {
        Image1MouseMove(s, sh, x - Image1->Left(), y - Image1->Top());
    };
    Screen->OnChange = [this] { FitSceneToScreen(); };
}

void TForm1::FitSceneToScreen() {
    if (Screen->Width() == ScreenWidth && Screen->Height() == ScreenHeight) return;
    FitSceneToSize(Screen->Width(), Screen->Height());
}

void TForm1::PlaceSwimmersAtStart(int32_t width, int32_t height) {
    for (int32_t i = 0; i < kSwimmerSlots; ++i) {
        PosX[i] = PartOf(width, kStartPlaces[i]);
        PosY[i] = PartOf(height, kStartPlaces[i]);
    }
}

void TForm1::FitSceneToSize(int32_t width, int32_t height) {
    LayOutScene(width, height, SeaColor(SeaLevel));
}

void TForm1::LayOutScene(int32_t width, int32_t height, TColor ground) {
    ScreenWidth = width;
    ScreenHeight = height;
    MaxX = width;
    MaxY = height;
    Image1->SetSurfaceSize(width, height);
    Image1->Canvas().Brush.Color = ground;
    Image1->Canvas().FillRect({0, 0, width, height});
    DrawActiveSwimmers();
    ScatterFireflies(FireflyCount, Fireflies, width, height);
}

void TForm1::StartTick() {
    Timer1->SetEnabled(true);
    Timer1->SetInterval(TickInterval);
}
