// A playlist of 100 000 tracks: read into the lists and shown, and written back.
// Run: QT_QPA_PLATFORM=offscreen build/bench/playlist_bench
#include "BenchFolder.h"
#include "app/Player.h"
#include "mainwindow/MainForm.h"
#include "platform/MessageBoxes.h"
#include "playlist/PlayForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int TrackCount = 100000;

struct Setup : BenchPlayer {
    Setup()
    {
        QFile list(root + "playlist.velmot");
        list.open(QIODevice::WriteOnly);
        for (int i = 0; i < TrackCount; ++i)
            list.write("/home/someone/Music/Some Artist/Album " + QByteArray::number(i / 12) +
                       "/" + QByteArray::number(i % 12 + 1) + " - A Track With A Name.mp3\r\n");
        list.close();
        start();
        player->playForm->show();
    }
};

Setup &shared()
{
    static Setup s;
    return s;
}

void BM_LoadAndShow100k(benchmark::State &st)
{
    TplayForm &play = *shared().player->playForm;
    for (auto _ : st) {
        play.LoadDefaultPlaylist();
        // Lay the view out and paint it, as the first frame on screen would.
        play.ListBox2->doItemsLayout();
        play.ListBox2->viewport()->repaint();
        benchmark::DoNotOptimize(play.ListBox1.Items.size());
    }
    if (play.ListBox1.Items.size() != TrackCount) st.SkipWithError("playlist not loaded");
}
BENCHMARK(BM_LoadAndShow100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_Save100k(benchmark::State &st)
{
    TplayForm &play = *shared().player->playForm;
    play.LoadDefaultPlaylist();
    for (auto _ : st) play.SaveDefaultPlaylist();
}
BENCHMARK(BM_Save100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { shared().player->Shutdown(); });
}
