// The cost of one animation tick and the pixels it sends to the screen, at full
// HD and 4K, for the default scene and for a heavy one (3 swimmers, 500
// fireflies, every period 0). Run: build/test/bench/tick_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "Application.h"
#include "Screen.h"
#include "Zenuva1.h"

namespace {

// BM_Tick gets no command line from the benchmark library, so the application object is built from
// this fixed one, which holds a program name and no arguments.
int argc = 1;
char programName[] = "zenuva";
char* argv[] = {programName, nullptr};

const char* const kDefaultScene =
    "200\r\n10\r\n100\r\n170\r\n1\r\n1\r\n1\r\n0\r\n10\r\n10\r\n10\r\n";
const char* const kHeavyScene = "500\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n2\r\n0\r\n0\r\n0\r\n";

void BM_Tick(benchmark::State& state) {
    const int32_t width = static_cast<int32_t>(state.range(0));
    const int32_t height = static_cast<int32_t>(state.range(1));
    const bool heavy = state.range(2) != 0;

    // Each call gets its own settings directory, removed on return. The variable and the file must
    // be in place before the form is created.
    QTemporaryDir configHome;
    setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    std::filesystem::create_directories(configHome.path().toStdString() + "/zenuva");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    std::ofstream(configHome.path().toStdString() + "/zenuva/ZENUVA.DEF", std::ios::binary)
        << (heavy ? kHeavyScene : kDefaultScene);

    TApplication application(argc, argv);
    Screen->SetSize(width, height);
    application.CreateForm(Form1);
    TImage& surface = *Form1->Image1;
    // Sends what creating the form painted, so that the baselines below leave it out of the
    // per-tick figures.
    surface.FlushChanges();
    const int64_t pixelsBefore = surface.PixelsSent();
    const int64_t rectsBefore = surface.RectsSent();

    // The handler is called directly, so no 60 ms wait enters the measured time.
    for (auto _ : state) {
        Form1->Timer1Timer(Form1->Timer1);
        surface.FlushChanges();  // what the window sends after each tick
    }

    const double ticks = static_cast<double>(state.iterations());
    state.counters["pixels/tick"] =
        static_cast<double>(surface.PixelsSent() - pixelsBefore) / ticks;
    state.counters["rects/tick"] = static_cast<double>(surface.RectsSent() - rectsBefore) / ticks;
    // Four bytes a pixel, one tick every 0.060 s: a full 1920x1080 repaint each tick would be
    // 2073600 * 4 / 0.060 / 1e6, about 138 MB/s.
    state.counters["MB/s@60ms"] =
        static_cast<double>(surface.PixelsSent() - pixelsBefore) * 4 / ticks / 0.060 / 1e6;
    state.SetLabel(heavy ? "heavy" : "default");
    // Form1 and Screen are globals that outlast this call, and the library calls BM_Tick
    // repeatedly.
    Form1 = nullptr;
    Screen->SetSize(0, 0);
}

BENCHMARK(BM_Tick)
    ->ArgNames({"w", "h", "heavy"})
    ->Args({1920, 1080, 0})
    ->Args({3840, 2160, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
