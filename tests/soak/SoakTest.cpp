// A long run of the scene on a small screen while its settings swing between
// extremes, the way a person might leave the saver running for days and play with
// the settings dialog now and then. Every tick checks that the scene stays within
// its bounds; at the end the memory in use must be what it was after the first
// round of settings.
//
// The number of ticks comes from ZENUVA_SOAK_TICKS (44000 when unset: two rounds
// of every setting, about 5 s in build/test and 40 s in build/asan on a 2-core
// machine). The long run, under AddressSanitizer and UndefinedBehaviorSanitizer,
// e.g.
//   ZENUVA_SOAK_TICKS=1400000 build/asan/tests/soak/soak_test
// costs about 1 ms of CPU a tick there (BENCHMARKS.md has a measured run), so
// 10 million ticks take over 2.5 hours of a core.
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "Clock.h"
#include "SceneFixture.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();

// Two of AddressSanitizer's defaults make its own memory grow with the length of
// the run. Freed blocks wait in a quarantine before reuse, 256 MB of them by
// default: a small one will do. And each block's allocation and release stacks go
// to a store that never shrinks: the fast unwinder, which follows frame pointers,
// reads garbage where the toolkit's libraries have none, so that every stack looks
// new; the exact unwinder costs more but finds the same few thousand stacks again.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=4:fast_unwind_on_malloc=0";
}
#endif

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 240;
constexpr long kDefaultTicks = 44000;
constexpr long kTicksPerPhase = 2000;
// Memory that may come and go between two samples without being a leak: the
// allocator's free lists and the toolkit's caches settle at slightly different
// sizes depending on what ran last. Under AddressSanitizer only the heap counts
// (see the end of the test).
constexpr long kHeapSlackBytes = 256L << 10;
#if !defined(__SANITIZE_ADDRESS__)
constexpr long kResidentSlackBytes = 4L << 20;
#endif

// One setting of the dialog's fields, held for kTicksPerPhase ticks.
struct Phase {
    const char* name;
    int32_t period;       // every period: sea, blink, re-scatter, the three swimmers
    int32_t flag;         // firefly colour change, re-scatter, sea colour change
    int32_t lastSwimmer;  // number of swimmers minus one
    int32_t fireflies;
    std::optional<int32_t> counters;  // every tick counter, set once as the phase starts
};

const Phase kPhases[] = {
    {"every period 0, 3 swimmers, 500 fireflies", 0, 1, 2, 500, {}},
    {"every period -2^31", INT32_MIN, 1, 2, 500, {}},
    {"every period 2^31-1, counters just below it", INT32_MAX, 1, 2, 500, INT32_MAX - 3},
    {"every period 0, counters at 2^31-1", 0, 1, 2, 500, INT32_MAX},
    {"every period 2^31-2, counters at -2^31", INT32_MAX - 1, 1, 2, 500, INT32_MIN},
    {"flags 0", 0, 0, 2, 500, {}},
    {"flags 7, two swimmers", 1, 7, 1, 250, {}},
    {"flags -2^31, counters at 9990", 0, INT32_MIN, 2, 500, 9990},
    {"flags 2^31-1, period 3", 3, INT32_MAX, 2, 500, {}},
    {"no swimmer, no firefly (counts -2^31)", 0, 1, INT32_MIN, INT32_MIN, {}},
    {"one swimmer, one firefly", 0, 1, 0, 1, {}},
};
constexpr long kTicksPerRound = kTicksPerPhase * static_cast<long>(std::size(kPhases));

long SoakTicks() {
    const char* text = std::getenv("ZENUVA_SOAK_TICKS");
    if (!text || !*text) return kDefaultTicks;
    char* end = nullptr;
    const long ticks = std::strtol(text, &end, 10);
    return *end == '\0' && ticks > 0 ? ticks : kDefaultTicks;
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Bytes handed out by the allocator and not yet freed.
long HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long>(mallinfo2().uordblks);
#endif
}

struct MemorySample {
    long resident;
    long heap;
};

MemorySample SampleMemory() { return {ResidentBytes(), HeapInUse()}; }

class SoakTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Time runs as it would at one tick every 60 ms, so the random walk, which
        // draws the same numbers all through one second, changes every 17 ticks.
        SetClockForTesting([this] { return std::time_t{1'700'000'000} + tick_ * 60 / 1000; });
    }

    void Apply(const Phase& p) {
        TForm1& f = *Form1;
        f.SeaPeriod = f.GlowPeriod = f.SpawnPeriod = p.period;
        for (int32_t& period : f.MovePeriod)
            period = p.period;
        f.GlowOn = f.SpawnOn = f.SeaCycleOn = p.flag;
        f.LastSwimmer = p.lastSwimmer;
        f.FireflyCount = p.fireflies;
        if (p.counters) {
            f.SeaCount = f.GlowCount = f.SpawnCount = f.RepaintCount = *p.counters;
            for (int32_t& count : f.MoveCount)
                count = *p.counters;
        }
    }

    // One tick as the program runs it: the handler, then the event loop sends the
    // changed rectangles to the window and paints them.
    void Tick() {
        Form1->Timer1Timer(Form1->Timer1);
        QCoreApplication::processEvents();
        ++tick_;
        // Now and then a click, and pointer moves along one column, which must not
        // end the saver: they swing the watch state between its values.
        if (tick_ % 997 == 0) Form1->FormMouseDown(Form1->Timer1, mbLeft, 0, kPointerX, 5);
        if (tick_ % 331 == 0) Form1->Image1MouseMove(Form1->Image1, 0, kPointerX, tick_ % kHeight);
    }

    // The invariants of a running scene; empty when they hold. The messages are
    // only made for what is broken: this runs on every tick.
    std::string Check() const {
        const TForm1& f = *Form1;
        std::string broken;
        auto expect = [&](bool holds, const char* what, auto... values) {
            if (holds) return;
            broken += std::string("  ") + what;
            ((broken += " " + std::to_string(values)), ...);
            broken += "\n";
        };
        for (int32_t i = 0; i < kSwimmerSlots; ++i) {
            // A box past the right or bottom edge wraps to 0; one wholly past the
            // left or top is parked at the far edge. So the corner never leaves these.
            expect(f.PosX[i] >= f.MinX - f.SpriteWidth && f.PosX[i] <= f.MaxX, "swimmer, x:", i,
                   f.PosX[i]);
            expect(f.PosY[i] >= f.MinY - f.SpriteHeight && f.PosY[i] <= f.MaxY, "swimmer, y:", i,
                   f.PosY[i]);
            expect(f.Frame[i] >= 0 && f.Frame[i] <= 3, "swimmer, frame:", i, f.Frame[i]);
            expect(f.TurnCount[i] >= 0 && f.TurnCount[i] <= 10, "swimmer, turn count:", i,
                   f.TurnCount[i]);
        }
        expect(f.DriftX >= 0 && f.DriftX <= 10 && f.DriftY >= 0 && f.DriftY <= 10, "drift",
               f.DriftX, f.DriftY);
        expect(f.Mode == ModeWatching || f.Mode == ModeGrace || f.Mode == ModeDialog, "mode",
               f.Mode);
        expect(f.SeaPhase >= 1 && f.SeaPhase <= 25, "sea phase", f.SeaPhase);
        expect(f.SeaLevel >= 1 && f.SeaLevel <= 13, "sea level", f.SeaLevel);
        // 0 until the first blink, then always one of the nine steps.
        expect(f.GlowStep >= (blinked_ ? 1 : 0) && f.GlowStep <= 9, "blink step", f.GlowStep);
        expect(f.GlowPattern >= 1 && f.GlowPattern <= 10, "blink pattern", f.GlowPattern);
        return broken;
    }

    std::string CheckFireflies() const {
        for (int32_t i = 1; i <= kFireflySlots; ++i) {
            const FireflyPoint& p = Form1->Fireflies[i];
            if (p.X < 0 || p.X >= kWidth || p.Y < 0 || p.Y >= kHeight)
                return "  firefly " + std::to_string(i) + " at " + std::to_string(p.X) + "," +
                       std::to_string(p.Y) + "\n";
        }
        return {};
    }

    static constexpr int32_t kPointerX = 10;
    long tick_ = 0;
    bool blinked_ = false;
};

TEST_F(SoakTest, ExtremeSettingsKeepTheSceneInBoundsAndMemoryFlat) {
    const long ticks = SoakTicks();
    // The first phase's settings come from the file, as at a real start.
    CreateScene(kWidth, kHeight, "500\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n2\r\n0\r\n0\r\n0\r\n");
    ASSERT_EQ(Form1->FireflyCount, 500);
    ASSERT_EQ(Form1->LastSwimmer, 2);
    // The ticks come from this test alone, not from the window's own timer as well.
    Form1->Timer1->SetEnabled(false);
    Form1->Show();

    std::optional<MemorySample> warm;
    std::size_t phase = 0;
    while (tick_ < ticks) {
        const Phase& p = kPhases[phase];
        if (tick_ > 0) Apply(p);
        for (long t = 0; t < kTicksPerPhase && tick_ < ticks; ++t) {
            Tick();
            blinked_ = blinked_ || Form1->GlowStep != 0;
            const std::string broken = Check();
            ASSERT_TRUE(broken.empty()) << "tick " << tick_ << ", phase \"" << p.name << "\":\n"
                                        << broken;
        }
        const std::string broken = CheckFireflies();
        ASSERT_TRUE(broken.empty()) << "tick " << tick_ << ", phase \"" << p.name << "\":\n"
                                    << broken;
        phase = (phase + 1) % std::size(kPhases);
        if (tick_ % kTicksPerRound != 0) continue;
        // Every setting has run once: whatever the program keeps is now in place.
        if (tick_ == kTicksPerRound) warm = SampleMemory();
        // A long run shows its memory at rounds 1, 2, 4, 8, ... to make a slow trend visible.
        if (const long round = tick_ / kTicksPerRound; (round & (round - 1)) == 0) {
            const MemorySample now = SampleMemory();
            std::printf("soak: round %ld, tick %ld: resident %ld KiB, heap in use %ld KiB\n", round,
                        tick_, now.resident >> 10, now.heap >> 10);
            std::fflush(stdout);
        }
    }

    const MemorySample end = SampleMemory();
    std::printf("soak: %ld ticks of %dx%d\n", tick_, kWidth, kHeight);
    if (!warm || tick_ < 2 * kTicksPerRound) {
        GTEST_SKIP() << "memory not compared: fewer than the " << 2 * kTicksPerRound
                     << " ticks of two rounds of settings";
    }
    std::printf("soak: resident %ld KiB after the first round, %ld KiB at the end\n",
                warm->resident >> 10, end.resident >> 10);
    std::printf("soak: heap in use %ld KiB after the first round, %ld KiB at the end\n",
                warm->heap >> 10, end.heap >> 10);
    // AddressSanitizer's allocator hands out recycled blocks from ever more pages of
    // its regions: its resident set creeps up by a few bytes a tick while the heap
    // in use stays put. There the heap is the measure, and the resident set is only
    // shown.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LE(end.resident - warm->resident, kResidentSlackBytes) << "the resident set grew";
#endif
    EXPECT_LE(end.heap - warm->heap, kHeapSlackBytes) << "the heap in use grew";
}

}  // namespace
