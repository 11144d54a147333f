// Opening local media with the real engine, and the cost of one media tick.
// Run on a display with OpenGL for the video case:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/playback_bench
#include "BenchFolder.h"
#include "app/Player.h"
#include "app/Ticks.h"
#include "mainwindow/MainWindow.h"
#include "platform/MessageBoxes.h"
#include "platform/MpvEngine.h"
#include "playback/PlaybackControl.h"
#include "playlist/Tracks.h"
#include "session/MprisService.h"
#include "session/RemoteOpen.h"
#include "../tests/MediaFiles.h"

#include <QApplication>
#include <QDir>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// The real engine plays to mpv's null audio output, so no sound device is needed. Track order
// matters: the tone is index 0 and the clip index 1, and the benchmarks pick them by these
// numbers.
struct Setup : BenchPlayer {
    MpvEngineFactory realEngines{{{"ao", "null"}}};

    Setup()
    {
        WriteWav(root + "tone.wav", 5);
        WriteVideo(root + "clip.avi", 5);
        // Must come before start(), which hands *engines to the player's Services.
        engines = &realEngines;
        start();
        player->State.AutoShowVideo = false;
        AddTrack(*player, QFile::encodeName(root + "tone.wav"));
        AddTrack(*player, QFile::encodeName(root + "clip.avi"));
    }
};

// Built on the first call, when RunBenchmarks has already made the QApplication that windows need.
// The one player is shared, so each benchmark sets the state it depends on.
Setup &shared()
{
    static Setup s;
    return s;
}

// Lets engine and window events through for about `ms` milliseconds. The heartbeat is stopped, so
// no tick runs meanwhile; the short sleep keeps the wait from spinning.
void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::msleep(1);
    }
}

void BM_OpenMedia(benchmark::State &st)
{
    Player &p = *shared().player;
    p.State.CurrentIndex = int(st.range(0));
    for (auto _ : st) {
        // From the start of the open to the media being ready.
        OpenMedia(p);
        // With the heartbeat stopped, the loop has to settle the open itself, after each round of
        // events.
        while (p.State.OpenPending) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            SettleOpen(p);
        }
        // The result check and 20 ms for late events stay out of the measured time.
        st.PauseTiming();
        if (p.State.LastResult != 0) st.SkipWithError("open failed");
        Pump(20);
        st.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMedia)->Arg(0)->ArgName("wav")->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_OpenMedia)->Arg(1)->ArgName("video")->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly();

void BM_MediaTick(benchmark::State &st)
{
    Player &p = *shared().player;
    p.State.CurrentIndex = 0;
    // An earlier benchmark may have left another track selected or playing, so each run starts the
    // tone afresh.
    p.State.PlayState = PlaybackState::Stopped;
    TakeCurrentFile(p.State);
    PlayCurrent(p);
    Pump(300);
    for (auto _ : st) MediaTick(p);
    // If playback had ended or never begun, the figures would not be those of a playing track's
    // tick.
    if (p.State.PlayState != PlaybackState::Playing) st.SkipWithError("not playing");
}
BENCHMARK(BM_MediaTick)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly();

// The same tick with the desktop's media-player service on a bus of the
// benchmark's own: while nothing but the position changes, it only compares.
void BM_MediaTickWithMpris(benchmark::State &st)
{
    QProcess daemon;
    // --nofork keeps the daemon this process's own child, so that kill() below reaches it; the bus
    // address arrives on its standard output.
    daemon.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) {
        st.SkipWithError("no dbus-daemon");
        return;
    }
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    {
        Player &p = *shared().player;
        RemoteOpen opener(p);
        MprisService mpris(p, opener, QDBusConnection::connectToBus(address, QStringLiteral("bench")));
        if (!mpris.Connect()) st.SkipWithError("no MPRIS name");
        p.AfterMediaTick = [&mpris] { mpris.NoticeChanges(); };
        p.State.CurrentIndex = 0;
        p.State.PlayState = PlaybackState::Stopped;
        TakeCurrentFile(p.State);
        PlayCurrent(p);
        Pump(300);
        // One untimed tick first, so that the service's notice of the new track is not measured.
        MediaTick(p);
        for (auto _ : st) MediaTick(p);
        if (p.State.PlayState != PlaybackState::Playing) st.SkipWithError("not playing");
        // The callback refers to `mpris`, which ends with this block while the shared player lives
        // on.
        p.AfterMediaTick = nullptr;
    }
    // Frees the name "bench": the next run starts another daemon and must not get the old
    // connection back.
    QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
    daemon.kill();
    daemon.waitForFinished(5000);
}
BENCHMARK(BM_MediaTickWithMpris)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char **argv)
{
    // No forced offscreen platform, as the video case needs a display with OpenGL.
    return RunBenchmarks(argc, argv, [] { shared().player->Shutdown(); }, false);
}
