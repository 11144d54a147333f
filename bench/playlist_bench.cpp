// A playlist of 100 000 tracks: read into the lists and shown, and written back.
// Run: QT_QPA_PLATFORM=offscreen build/bench/playlist_bench
#include "BenchFolder.h"
#include "app/Player.h"
#include "mainwindow/MainWindow.h"
#include "platform/MessageBoxes.h"
#include "playlist/DefaultPlaylist.h"
#include "playlist/PlaylistWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int TrackCount = 100000;

// The list is written and closed before start(), so the player finds it complete. Only the names
// exist, not the tracks.
struct Setup : BenchPlayer {
    Setup()
    {
        QFile list(root + "playlist.velmot");
        list.open(QIODevice::WriteOnly);
        // Twelve tracks an album: i = 25 gives "Album 2/2 - A Track With A Name.mp3".
        for (int i = 0; i < TrackCount; ++i)
            list.write("/home/someone/Music/Some Artist/Album " + QByteArray::number(i / 12) +
                       "/" + QByteArray::number(i % 12 + 1) + " - A Track With A Name.mp3\r\n");
        list.close();
        start();
        // A hidden widget ignores repaint(), so the window has to be up for painting to be
        // measured.
        player->playlistWindow->show();
    }
};

Setup &shared()
{
    static Setup s;
    return s;
}

void BM_LoadAndShow100k(benchmark::State &st)
{
    DesktopPlayer &player = *shared().player;
    PlaylistWindow &play = *player.playlistWindow;
    for (auto _ : st) {
        LoadDefaultPlaylist(player);
        // Lay the view out and paint it, as the first frame on screen would.
        play.trackList->doItemsLayout();
        // repaint() paints before it returns; update() would only post an event, outside the
        // timing.
        play.trackList->viewport()->repaint();
        benchmark::DoNotOptimize(player.State.Tracks.size());
    }
    // Holds after many rounds only if each load replaces the list instead of adding to it.
    if (player.State.Tracks.size() != TrackCount) st.SkipWithError("playlist not loaded");
}
BENCHMARK(BM_LoadAndShow100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_Save100k(benchmark::State &st)
{
    DesktopPlayer &player = *shared().player;
    PlaylistWindow &play = *player.playlistWindow;
    // Loaded once, untimed, so each save writes the full list whichever benchmark ran before.
    LoadDefaultPlaylist(player);
    for (auto _ : st) SaveDefaultPlaylist(player.State);
}
BENCHMARK(BM_Save100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char **argv)
{
    // The static player outlives the QApplication, so it is shut down here, while the application
    // still exists.
    return RunBenchmarks(argc, argv, [] { shared().player->Shutdown(); });
}
