// The saver window's construction: the form layout, the scene's defaults, the
// settings, the full-screen set-up and the first picture.
#include "Zenuva1.h"

#include "Screen.h"
#include "SettingsFile.h"
#include "SettingsTable.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    // The form layout.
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
    Image1->SetWidth(41);
    Image1->SetHeight(58);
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

    // Defaults: the settings from their table, then the scene's own state.
    SetDefaults({FireflyCount, GlowPeriod, SpawnPeriod, SeaPeriod, GlowOn, SpawnOn, SeaCycleOn,
                 LastSwimmer, MovePeriod});
    Frame[0] = 0;
    Frame[1] = 1;
    Frame[2] = 2;
    TickInterval = 60;
    MoveCount[0] = MoveCount[1] = MoveCount[2] = 0;
    TurnCount[0] = TurnCount[1] = TurnCount[2] = 0;
    SeaCount = 1;
    SeaPhase = 1;
    SeaLevel = 1;
    GlowCount = 1;
    SpawnCount = 1;
    GlowStep = 0;
    GlowPattern = 1;
    Mode = ModeWatching;
    RepaintCount = 0;

    ReadSettings(FireflyCount, GlowPeriod, SpawnPeriod, SeaPeriod, GlowOn, SpawnOn, SeaCycleOn,
                 LastSwimmer, MovePeriod);

    SetWindowState(wsMaximized);
    SetBorderStyle(bsNone);
    SetColor(clBlack);
    // A pointer movement over the form beyond the image (over another monitor's
    // cover, say) counts as over the scene, in the scene's coordinates.
    OnMouseMove = [this](TObject* s, TShiftState sh, int32_t x, int32_t y) {
        Image1MouseMove(s, sh, x - Image1->Left(), y - Image1->Top());
    };

    SpriteHeight = 64;
    SpriteWidth = 48;
    for (TImage* sprite : {Image2, Image3, Image4, Image5, Image6, Image7}) {
        sprite->SetHeight(SpriteHeight);
        sprite->SetWidth(SpriteWidth);
    }

    ScreenWidth = Screen->Width();
    ScreenHeight = Screen->Height();
    MinX = 0;
    MinY = 0;
    MaxX = Screen->Width();
    MaxY = Screen->Height();

    // The surface is made at the first drawing with the image's size then, so the
    // size comes first.
    Image1->SetWidth(ScreenWidth);
    Image1->SetHeight(ScreenHeight);

    // The starting places: a fifth, a half and five sevenths of the way across
    // and down, so that the three start apart.
    PosX[0] = ScreenWidth / 5;
    PosY[0] = ScreenHeight / 5;
    PosX[1] = ScreenWidth / 2;
    PosY[1] = ScreenHeight / 2;
    PosX[2] = static_cast<int32_t>(int64_t{ScreenWidth} * 5 / 7);
    PosY[2] = static_cast<int32_t>(int64_t{ScreenHeight} * 5 / 7);

    Image1->Canvas().Brush.Color = clBlack;
    Image1->Canvas().FillRect({0, 0, ScreenWidth, ScreenHeight});

    for (int32_t i = 0; i <= LastActiveSwimmer(); ++i)
        DrawSwimmer(Frame[i], SpriteWidth, SpriteHeight, PosX[i], PosY[i]);

    Timer1->SetEnabled(true);
    Timer1->SetInterval(TickInterval);

    ScatterFireflies(FireflyCount, Fireflies, ScreenWidth, ScreenHeight);

    FirstMove = 1;
}

void TForm1::ReadSettings(int32_t& fireflyCount, int32_t& glowPeriod, int32_t& spawnPeriod,
                          int32_t& seaPeriod, int32_t& glowOn, int32_t& spawnOn,
                          int32_t& seaCycleOn, int32_t& lastSwimmer, int32_t (&movePeriod)[3]) {
    const SettingsFields fields{fireflyCount, glowPeriod, spawnPeriod, seaPeriod, glowOn,
                                spawnOn,      seaCycleOn, lastSwimmer, movePeriod};
    ReadSettingsFile(fields);
    if (SettingsOverride) SettingsOverride(fields);
}

int32_t TForm1::LastActiveSwimmer() const {
    return LastSwimmer < kSwimmerSlots - 1 ? LastSwimmer : kSwimmerSlots - 1;
}
