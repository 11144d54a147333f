// Importing and reordering 100 000 tracks: a folder scan against `find` on
// the same tree, sorting, mixing, and adding tracks to the shown list.
// Run: QT_QPA_PLATFORM=offscreen build/bench/import_bench
#include "BenchFolder.h"
#include "app/Player.h"
#include "mainwindow/MainWindow.h"
#include "platform/FakeMediaEngine.h"
#include "platform/MessageBoxes.h"
#include "platform/ScriptedDialogs.h"
#include "playlist/DefaultPlaylist.h"
#include "playlist/PlaylistCommands.h"
#include "playlist/PlaylistWindow.h"
#include "playlist/TrackImport.h"
#include "playlist/Tracks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr int TrackCount = 100000;

struct Setup : BenchPlayer {
    QByteArray tree;
    QList<QByteArray> paths;

    Setup()
    {
        // 100 artists, 10 albums each, 100 tracks an album.
        tree = QFile::encodeName(root + "Music");
        for (int i = 0; i < TrackCount; ++i) {
            const QString album = QStringLiteral("%1Music/Artist %2/Album %3/").arg(root).arg(i / 1000).arg(i / 100 % 10);
            if (i % 100 == 0) QDir().mkpath(album);
            const QString file = album + QStringLiteral("%1 - A Track With A Name.mp3").arg(i % 100 + 1);
            QFile(file).open(QIODevice::WriteOnly);
            paths.append(QFile::encodeName(file));
        }
        start();
        player->playlistWindow->show();
    }
    PlaylistWindow &play() { return *player->playlistWindow; }
};

Setup &shared()
{
    static Setup s;
    return s;
}

void BM_ScanTree100k(benchmark::State &st)
{
    Setup &s = shared();
    for (auto _ : st) {
        st.PauseTiming();
        ClearPlaylist(*s.player);
        st.ResumeTiming();
        ImportFolder(*s.player, s.tree);
    }
    if (s.player->State.Tracks.size() != TrackCount) st.SkipWithError("not every track found");
}
BENCHMARK(BM_ScanTree100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_FindTree100k(benchmark::State &st)
{
    const QByteArray command = "find '" + shared().tree + "' > /dev/null";
    for (auto _ : st)
        if (std::system(command.constData()) != 0) st.SkipWithError("find failed");
}
BENCHMARK(BM_FindTree100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// What handling pending events after every single entry would cost by
// itself: the reason a scan handles them once a millisecond instead.
void BM_ProcessEvents100k(benchmark::State &st)
{
    shared();
    for (auto _ : st)
        for (int i = 0; i < TrackCount + 1010; ++i) QCoreApplication::processEvents();
}
BENCHMARK(BM_ProcessEvents100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// The tracks in an order of their own, as a mixed playlist has them.
void Refill(Setup &s)
{
    ClearPlaylist(*s.player);
    LoadDefaultPlaylist(*s.player);
    QList<QByteArray> shuffled = s.paths;
    for (qsizetype i = 0; i < shuffled.size(); ++i) shuffled.swapItemsAt(i, (i * 7919) % shuffled.size());
    ReplaceTracks(*s.player, s.player->State.Tracks + shuffled);
}

void BM_Sort100k(benchmark::State &st)
{
    Setup &s = shared();
    for (auto _ : st) {
        st.PauseTiming();
        Refill(s);
        st.ResumeTiming();
        SortPlaylist(*s.player);
    }
}
BENCHMARK(BM_Sort100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_Mix100k(benchmark::State &st)
{
    Setup &s = shared();
    Refill(s);
    for (auto _ : st) MixPlaylist(*s.player);
}
BENCHMARK(BM_Mix100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// One track at a time, as a scan adds them, each told to the shown list.
void BM_AddTrack100k(benchmark::State &st)
{
    Setup &s = shared();
    for (auto _ : st) {
        st.PauseTiming();
        ClearPlaylist(*s.player);
        st.ResumeTiming();
        for (const QByteArray &p : s.paths) AddTrack(*s.player, p);
        s.play().trackList->doItemsLayout();
        s.play().trackList->viewport()->repaint();
    }
}
BENCHMARK(BM_AddTrack100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

// All at once, as a dropped playlist file adds them.
void BM_AppendPlaylistFile100k(benchmark::State &st)
{
    Setup &s = shared();
    const QString file = s.dir.path() + "/all.velmot";
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    for (const QByteArray &p : s.paths) out.write(p + "\r\n");
    out.close();
    for (auto _ : st) {
        st.PauseTiming();
        ClearPlaylist(*s.player);
        st.ResumeTiming();
        AppendPlaylistFile(*s.player, file);
        s.play().trackList->doItemsLayout();
        s.play().trackList->viewport()->repaint();
    }
}
BENCHMARK(BM_AppendPlaylistFile100k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, [] { shared().player->Shutdown(); });
}
