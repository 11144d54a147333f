// One frame of each screen, and one frame of a slide, on the shipped skin.
// Run: QT_QPA_PLATFORM=offscreen build/bench/frame_bench
#include "BenchFolder.h"
#include "app/NameScroll.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

struct Setup : BenchPlayer {
    Setup()
    {
        start();
        // A busy player screen: a long name that scrolls, lit cells, the time.
        PlayerState &s = player->State;
        s.CurrentFile = "/home/someone/Music/Some Artist/Album/07 - A Track With A Rather Long Name (Live).flac";
        s.PlayState = PlaybackState::Playing;
        s.Progress = 25;
        s.VolumeLevel = 5;
        s.PositionDays = 100.0 / 86400;
        s.DurationDays = 300.0 / 86400;
        s.ScrollPos = 5;
        s.MouseX = 188;
        s.MouseY = 116;
        s.Extensions = {".mp3"};
        RefreshShownName(s);
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

// A tick's frame: with the state unchanged (an idle window), or drawn whole
// as when everything changed.
void RenderFrame(benchmark::State &bench, bool whole)
{
    Setup &s = setup();
    PlayerState &state = s.player->State;
    state.ActiveScreen = MainScreen(bench.range(0));
    if (state.ActiveScreen == MainScreen::Slide) {
        state.ActiveScreen = MainScreen::Player;
        s.player->mainWindow->RenderFrame();
        s.player->mainWindow->StartSlide(MainScreen::Menu, state.SkinBitmap, 300);
        state.TransitionOffset = 69;
    }
    for (auto _ : bench) {
        if (whole) s.player->mainWindow->ForgetDrawnFrame();
        s.player->mainWindow->RenderFrame();
        benchmark::DoNotOptimize(state.FrameBitmap.constBits());
    }
    QCoreApplication::processEvents();
}
BENCHMARK_CAPTURE(RenderFrame, unchanged, false)->ArgName("screen")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RenderFrame, whole, true)->ArgName("screen")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { setup().player->Shutdown(); });
}
