// The saver window: one full-screen window whose image Image1 is the drawing
// surface of the whole scene, and which owns the entire scene state as plain
// integer fields, its settings among them (SettingsFields). The settings dialog
// reads and writes those fields directly.
#pragma once

#include <cstdint>
#include <functional>

#include "Color.h"
#include "Form.h"
#include "Image.h"
#include "SettingsTable.h"
#include "Timer.h"

struct FireflyPoint {
    int32_t X;
    int32_t Y;
};

// The swimmer pictures' size, the box every swimmer moves in.
constexpr int32_t kSpriteWidth = 48;
constexpr int32_t kSpriteHeight = 64;

// The watch states of Mode. Watching: a key or a pointer movement may end the
// saver. Dialog: the settings dialog is open and the saver ignores its input.
// Grace: pointer movements are ignored until the next swimmer move, keys still end
// the saver; the dialog's closing and a press on the window enter it.
constexpr int32_t ModeWatching = -1;
constexpr int32_t ModeGrace = 0;
constexpr int32_t ModeDialog = 1;

// The sea colour of a level 1 to 13.
TColor SeaColor(int32_t level);
// The level a sea phase 1 to 25 shows: up from 1 to 13, then down to 1, so the
// darkest shade shows for two steps in a row.
int32_t SeaLevelOfPhase(int32_t phase);

class TForm1 : public TForm, public SettingsFields {
  public:
    // Components, created with the form.
    TTimer* Timer1;
    TImage* Image1;
    TImage* Image2;  // mask, wings raised
    TImage* Image3;  // colour image, wings raised
    TImage* Image4;  // mask, wings spread
    TImage* Image5;  // colour image, wings spread
    TImage* Image6;  // mask, wings lowered
    TImage* Image7;  // colour image, wings lowered

    // Event handlers.
    void Timer1Timer(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);

    // Scene fields beside the settings. A field the constructor does not set
    // starts at 0.
    int32_t TickInterval = 0;
    int32_t Frame[kSwimmerSlots] = {};
    int32_t Overlap[kSwimmerSlots] = {};
    int32_t StartMouseX = 0;
    int32_t StartMouseY = 0;
    int32_t TurnCount[kSwimmerSlots] = {};
    int32_t DriftX = 0;
    int32_t DriftY = 0;
    int32_t PosX[kSwimmerSlots] = {};
    int32_t PosY[kSwimmerSlots] = {};
    int32_t MoveCount[kSwimmerSlots] = {};
    int32_t SeaCount = 0;
    int32_t SeaPhase = 0;
    int32_t SeaLevel = 0;
    int32_t SpriteWidth = 0;
    int32_t SpriteHeight = 0;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    int32_t MinX = 0;
    int32_t MinY = 0;
    int32_t MaxX = 0;
    int32_t MaxY = 0;
    FireflyPoint Fireflies[kFireflySlots + 1] = {};
    int32_t SpawnCount = 0;
    int32_t GlowCount = 0;
    int32_t GlowStep = 0;
    int32_t GlowPattern = 0;
    int32_t Mode = 0;  // ModeWatching, ModeGrace or ModeDialog
    int32_t FirstMove = 0;
    int32_t RepaintCount = 0;
    int32_t SavedLastSwimmer = 0;

    explicit TForm1(TComponent* Owner);

    // Values given for this run only (a host's command line), laid over the
    // settings file's as soon as it has been read, before anything is drawn.
    static inline std::function<void(SettingsFields&)> SettingsOverride;

    // Reads the settings file into the settings fields, then SettingsOverride.
    void ReadSettings();
    // Lays the running scene out for a new size (a host's window resized, the
    // desktop's scale changed): the bounds the swimmers wrap at, a surface of that
    // size in the sea's current shade with the swimmers where they were, and the
    // fireflies scattered over all of it.
    void FitSceneToSize(int32_t width, int32_t height);
    // Lays the running scene out again when the screen's size has changed.
    void FitSceneToScreen();
    void DrawSwimmer(int32_t frame, int32_t width, int32_t height, int32_t x, int32_t y);
    // Draws swimmers 0 to LastActiveSwimmer() where they are, in that order.
    void DrawActiveSwimmers();
    int32_t StepSeaColor(int32_t& phase);
    void PaintSea();
    void ScatterFireflies(int32_t count, FireflyPoint* points, int32_t width, int32_t height);
    void GlowFireflies(int32_t count, const FireflyPoint* points, int32_t& pattern, int32_t& step,
                       int32_t seaPhase);
    // Lists in overlap, in ascending order, the swimmers 0 to last other than the
    // mover whose w x h box at (xs[k], ys[k]) shares a pixel with the box at (x, y).
    // Returns the index of the last one listed, kNoOverlap when there is none.
    int32_t FindOverlaps(int32_t mover, int32_t x, int32_t y, int32_t w, int32_t h, int32_t last,
                         int32_t* overlap, const int32_t* xs, const int32_t* ys);
    static constexpr int32_t kNoOverlap = -1;

    // How many of the coming ticks only count and reseed: no phase acts in them,
    // so nothing shows and nothing but the tick's own counters and the random
    // generator's seed changes. Where a tick might act, it counts it out.
    int64_t QuietTicksAhead() const;

    // One swimmer's part of the movement phase: count the tick, move when due.
    void MoveSwimmer(int32_t i);
    // Moves swimmer i one step at once: the walk, the wing beat and the redraw.
    void StepSwimmer(int32_t i);
    // The highest swimmer number the loops visit: LastSwimmer, kept within the slots.
    int32_t LastActiveSwimmer() const { return HighestSwimmerOf(LastSwimmer); }
    // A last swimmer's number kept within the slots.
    static int32_t HighestSwimmerOf(int32_t last) {
        return last < kMaxLastSwimmer ? last : kMaxLastSwimmer;
    }

    [[noreturn]] void QuitSaver();

  private:
    // The construction's steps, in their order.
    void CreateComponents();
    void LoadSprites();
    void SetSceneDefaults();
    void GoFullScreen();
    void PlaceSwimmersAtStart(int32_t width, int32_t height);
    void LayOutScene(int32_t width, int32_t height, TColor ground);
    void StartTick();
};

extern TForm1* Form1;
