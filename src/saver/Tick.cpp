// The animation tick: every 60 ms the same six phases in a fixed order, each timed
// phase keeping its own counter, so the sea, the blinking, every swimmer and the
// re-scatter keep independent periods counted in ticks. The phases are listed
// once, in ForEachPhase: the tick runs them, and the look ahead of the timer's
// thread (QuietTicksAhead) reads the same list, so that the two cannot disagree.
#include <algorithm>
#include <cstdlib>
#include <type_traits>

#include "Clock.h"
#include "Counter.h"
#include "Zenuva1.h"

namespace {

// Ticks between whole-surface repaints while the sea colour stands still; the
// counter restarts from 0, so the repaint comes every 10001 ticks.
constexpr int32_t kRepaintTicks = 10000;

// What a phase does on the tick it is due; a move is told its swimmer.
using PhaseAction = void (*)(TForm1& form, int32_t swimmer);

// One phase of the tick as it stands on a form. Count is const int32_t where the
// form is only looked at.
template <class Count>
struct TickPhase {
    bool on;  // its switch
    // Raised on every tick the phase is on; it is due once it passes the period.
    // None: the phase acts on every tick, and changes only the random
    // generator's seed, as any quiet tick may.
    Count* counter;
    int32_t period = 0;
    PhaseAction act;
    // The counter's value after the action.
    int32_t restart = 1;
    // Whether it acts on the tick it is due. If not, it waits for another phase's
    // action and stays due meanwhile.
    bool actsWhenDue = true;
    int32_t swimmer = 0;
};

template <class Form>
using CountOf = std::conditional_t<std::is_const_v<Form>, const int32_t, int32_t>;

void StepSea(TForm1& f, int32_t) {
    f.SeaLevel = f.StepSeaColor(f.SeaPhase);
    f.GlowFireflies(f.FireflyCount, f.Fireflies, f.GlowPattern, f.GlowStep, f.SeaPhase);
    f.PaintSea();
    f.DrawActiveSwimmers();
}

void Blink(TForm1& f, int32_t) {
    f.GlowFireflies(f.FireflyCount, f.Fireflies, f.GlowPattern, f.GlowStep, f.SeaPhase);
}

// Every tick of the same second draws the same numbers.
void Reseed(TForm1&, int32_t) { std::srand(static_cast<unsigned>(CurrentTime())); }

void Move(TForm1& f, int32_t swimmer) { f.StepSwimmer(swimmer); }

void Rescatter(TForm1& f, int32_t) {
    f.ScatterFireflies(f.FireflyCount, f.Fireflies, f.ScreenWidth, f.ScreenHeight);
    f.GlowFireflies(f.FireflyCount, f.Fireflies, f.GlowPattern, f.GlowStep, f.SeaPhase);
}

void RepaintStillSea(TForm1& f, int32_t) { f.PaintSea(); }

template <class Form>
TickPhase<CountOf<Form>> MovePhase(Form& f, int32_t i) {
    return {.on = true,
            .counter = &f.MoveCount[i],
            .period = f.MovePeriod[i],
            .act = Move,
            .swimmer = i};
}

// The tick's phases in their order, each handed to visit as it stands when its
// turn comes, after the phases before it have run.
template <class Form, class Visit>
void ForEachPhase(Form& f, Visit&& visit) {
    visit({.on = f.SeaCycleOn > 0, .counter = &f.SeaCount, .period = f.SeaPeriod, .act = StepSea});
    visit({.on = f.GlowOn > 0, .counter = &f.GlowCount, .period = f.GlowPeriod, .act = Blink});
    visit({.on = true, .counter = nullptr, .act = Reseed});
    for (int32_t i = 0; i <= f.LastActiveSwimmer(); ++i)
        visit(MovePhase(f, i));
    // While the fireflies blink, a re-scatter waits for the start of a blink.
    visit({.on = f.SpawnOn > 0,
           .counter = &f.SpawnCount,
           .period = f.SpawnPeriod,
           .act = Rescatter,
           .actsWhenDue = f.GlowOn <= 0 || f.GlowStep == 1});
    visit({.on = f.SeaCycleOn < 0,
           .counter = &f.RepaintCount,
           .period = kRepaintTicks,
           .act = RepaintStillSea,
           .restart = 0});
}

void RunPhase(TForm1& form, const TickPhase<int32_t>& phase) {
    if (!phase.on) return;
    if (phase.counter) {
        Increment(*phase.counter);
        if (*phase.counter <= phase.period) return;
        if (!phase.actsWhenDue) {
            *phase.counter -= 1;  // due again on the next tick
            return;
        }
    }
    phase.act(form, phase.swimmer);
    if (phase.counter) *phase.counter = phase.restart;
}

}  // namespace

void TForm1::Timer1Timer(TObject* /*Sender*/) {
    ForEachPhase(*this, [this](const TickPhase<int32_t>& phase) { RunPhase(*this, phase); });
}

void TForm1::MoveSwimmer(int32_t i) { RunPhase(*this, MovePhase(*this, i)); }

int64_t TForm1::QuietTicksAhead() const {
    int64_t quiet = INT64_MAX;
    ForEachPhase(*this, [&quiet](const TickPhase<const int32_t>& phase) {
        if (!phase.on || !phase.counter) return;
        const int64_t ticks = TicksBeforeAction(*phase.counter, phase.period);
        // A phase that is due but waits for another waits quietly: only that
        // other phase's action, which counts here itself, can end the wait.
        if (ticks == 0 && !phase.actsWhenDue) return;
        quiet = std::min(quiet, ticks);
    });
    return quiet;
}
