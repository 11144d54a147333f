// The real engine on media the test makes. Needs a display with OpenGL
// (Xvfb and Mesa) for the picture; sound goes to the null output.
#include "mainwindow/FrameTexts.h"
#include "mainwindow/MainWindow.h"
#include "platform/MpvEngine.h"
#include "platform/VideoPanel.h"
#include "playback/Monitor.h"
#include "playback/PlaybackControl.h"
#include "playlist/PathNames.h"
#include "MediaFiles.h"
#include "PlayerFixture.h"
#include "StationServer.h"

#include <gmock/gmock.h>

#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <mpv/client.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How far a position may have run past a seek's target in the moments the test looks.
constexpr double SeekSlackForTest = 0.5;

// Counts the engines the player asks for: one per open, wherever it lies in memory.
class CountingFactory : public MediaEngineFactory {
public:
    explicit CountingFactory(MediaEngineFactory &engines) : engines_(engines) {}
    std::unique_ptr<MediaEngine> Create(int32_t *result) override
    {
        ++Created;
        return engines_.Create(result);
    }
    void ReleaseKept() override { engines_.ReleaseKept(); }
    int Created = 0;

private:
    MediaEngineFactory &engines_;
};

class Engine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        media_ = new QTemporaryDir;
        ASSERT_TRUE(WriteWav(Media("tone.wav"), 1.0));
        ASSERT_TRUE(WriteWav(Media("long.wav"), 12.0));
        ASSERT_TRUE(WriteVideo(Media("clip.avi"), 1.0));
        ASSERT_TRUE(WriteJunk(Media("junk.mp3")));
        ASSERT_TRUE(WriteMp3WithCover(Media("cover.mp3"), 1.0));
    }
    static void TearDownTestSuite() { delete media_; }
    static QString Media(const QString &name) { return media_->path() + "/" + name; }

    void SetUp() override
    {
        f.engines = &counted;
        f.startStill();  // the test drives every tick
    }
    void TearDown() override { f.stop(); }

    // Opens one track as the player does, and lets its open end.
    void Open(const QString &path)
    {
        AddTrack(*f.player, QFile::encodeName(path));
        f.state().CurrentIndex = int(f.state().Tracks.size()) - 1;
        TakeCurrentFile(f.state());
        f.state().PlayState = PlaybackState::Stopped;
        PlayCurrent(*f.player);
        SettleWithin(MediaEngine::OpenTimeoutMs + 2000);
    }
    // The tone, then `next` in a circle: true once the tone plays.
    bool PlayToneThen(const char *next)
    {
        f.state().PlayType = "CIRCLE";
        AddTrack(*f.player, QFile::encodeName(Media("tone.wav")));
        AddTrack(*f.player, QFile::encodeName(Media(next)));
        f.state().CurrentIndex = 0;
        TakeCurrentFile(f.state());
        PlayCurrent(*f.player);
        SettleWithin(5000);
        return f.state().LastResult == 0;
    }
    // Takes the outcome of the open under way once it has one, as the frame
    // tick does, but without the tick's next steps: a failure stays to be seen.
    void SettleWithin(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (f.state().OpenPending && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
            SettleOpen(*f.player);
        }
        ASSERT_FALSE(f.state().OpenPending) << "an open never ended";
    }
    // Lets the engine's events arrive for a while, with the player's ticks
    // every 30 ms (which take the engine's events in) or with none (the
    // engine takes them in by itself).
    void RunFor(int ms, bool ticks = true)
    {
        QElapsedTimer clock;
        clock.start();
        qint64 nextTick = 30;
        while (clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
            if (ticks && clock.elapsed() >= nextTick) {
                f.player->Beat.Beat();
                nextTick += 30;
            }
        }
    }
    double EngineProperty(const char *name)
    {
        double value = -1;
        mpv_get_property(static_cast<MpvEngine *>(f.state().Graph.get())->Core(), name,
                         MPV_FORMAT_DOUBLE, &value);
        return value;
    }

    PlayerState &s() { return f.state(); }

    static QTemporaryDir *media_;
    // https stations are checked against the authority a test may put in the media folder.
    MpvEngineFactory engines{{{"ao", "null"}, {"tls-ca-file", QFile::encodeName(Media("authority.pem"))}}};
    CountingFactory counted{engines};
    PlayerFixture f;
};
QTemporaryDir *Engine::media_ = nullptr;

TEST_F(Engine, OpenResultsByKindOfFile)
{
    Open(Media("tone.wav"));
    EXPECT_EQ(f.state().LastResult, 0);
    EXPECT_FALSE(f.state().OpenFailed);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_NE(f.state().VideoAttachResult, 0) << "a WAV has no picture";
    EXPECT_FALSE(f.videoWindow().isVisible());

    Open(Media("clip.avi"));
    EXPECT_EQ(f.state().LastResult, 0);
    EXPECT_EQ(f.state().VideoAttachResult, 0) << "a video shows its picture";
    EXPECT_TRUE(f.videoWindow().isVisible());

    Open(Media("cover.mp3"));
    EXPECT_EQ(f.state().LastResult, 0);
    EXPECT_NE(f.state().VideoAttachResult, 0) << "a cover picture is no video";
    EXPECT_FALSE(f.videoWindow().isVisible());

    Open(Media("junk.mp3"));
    EXPECT_NE(f.state().LastResult, 0);
    EXPECT_TRUE(f.state().OpenFailed);
    EXPECT_TRUE(f.boxes.Messages.isEmpty()) << "a failed render is not reported";

    int32_t created = 1;
    auto engine = engines.Create(&created);
    ASSERT_EQ(created, 0);
    ASSERT_EQ(engine->BeginOpen(QFile::encodeName(Media("missing.wav"))), 0);
    QElapsedTimer clock;
    clock.start();
    int32_t outcome = MediaEngine::OpenPending;
    while (outcome == MediaEngine::OpenPending && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        outcome = engine->OpenOutcome();
    }
    EXPECT_NE(outcome, MediaEngine::OpenPending);
    EXPECT_NE(outcome, 0);
    EXPECT_THAT(engine->FailureText(outcome).toStdString(), ::testing::HasSubstr("No such file"));
}

TEST_F(Engine, StreamAddressesAreHandedToTheEngine)
{
    QFile wav(Media("tone.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    StationServer server(wav.readAll(), {});
    const QByteArray base = server.base().mid(7);  // after "http://"

    AddTrack(*f.player, "http://" + base + "/tone.wav");
    s().CurrentIndex = 0;
    TakeCurrentFile(f.state());
    PlayCurrent(*f.player);
    SettleWithin(MediaEngine::OpenTimeoutMs + 2000);
    EXPECT_EQ(s().LastResult, 0);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(server.requests("/tone.wav"), 1);

    // The scheme in any letter case, as the player takes it for a stream.
    AddTrack(*f.player, "HTTP://" + base + "/tone.wav");
    s().CurrentIndex = 1;
    TakeCurrentFile(f.state());
    s().PlayState = PlaybackState::Stopped;
    PlayCurrent(*f.player);
    SettleWithin(MediaEngine::OpenTimeoutMs + 2000);
    EXPECT_EQ(s().LastResult, 0) << "HTTP: in capitals opens too";
    EXPECT_EQ(server.requests("/tone.wav"), 2);

    // mms: goes out as MMS over HTTP: an HTTP request reaches the server.
    AddTrack(*f.player, "mms://" + base + "/live");
    s().CurrentIndex = 2;
    TakeCurrentFile(f.state());
    s().PlayState = PlaybackState::Stopped;
    PlayCurrent(*f.player);
    SettleWithin(MediaEngine::OpenTimeoutMs + 2000);
    EXPECT_GE(server.requests("/live"), 1);
}

TEST_F(Engine, ATrackPlaysToItsEndAndOnlyThereIsOver)
{
    f.state().PlayType = "STOP";  // nothing follows, so the end stays visible
    Open(Media("tone.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    RunFor(300);
    EXPECT_NEAR(f.state().Duration, 1.0, 0.05);
    EXPECT_GT(f.state().Position, 0.0);
    EXPECT_LT(f.state().Position, f.state().Duration);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);

    // Paused, the position stays and the track is not over. mpv pauses a
    // moment after it was asked, and its last position comes after that.
    PausePlayback(*f.player);
    RunFor(300);
    const double paused = f.state().Position;
    RunFor(400);
    EXPECT_NEAR(f.state().Position, paused, 0.02);
    EXPECT_LT(f.state().Position, f.state().Duration);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Paused);

    PlayCurrent(*f.player);
    RunFor(1500);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Stopped) << "the end was seen";
    EXPECT_GE(f.state().Graph->Position(), f.state().Graph->Duration());
}

TEST_F(Engine, AHiddenVideoWindowDoesNotHoldPlaybackUp)
{
    f.state().PlayType = "STOP";
    f.state().AutoShowVideo = false;
    Open(Media("clip.avi"));
    ASSERT_EQ(f.state().VideoAttachResult, 0);
    ASSERT_FALSE(f.videoWindow().isVisible());
    RunFor(1800);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Stopped) << "the video played to its end unseen";
    EXPECT_GE(f.state().Graph->Position(), f.state().Graph->Duration());
}

// On the display's own pixels: full screen covers the screen with the
// picture, its shape kept, and leaving gives the window back as it was.
TEST_F(Engine, FullScreenShowsThePictureOverTheWholeScreen)
{
    VideoWindow &video = f.videoWindow();
    Open(Media("clip.avi"));
    ASSERT_TRUE(video.isVisible());
    video.setGeometry(100, 80, 320, 240);
    RunFor(300, false);
    const QRect before = video.frameGeometry();

    video.ToggleFullScreen(SaverSwitch::Unused);
    const QRect screen = video.screen()->geometry();
    // The picture lasts a second and then stays on its last frame: no media
    // tick runs, so the ended track does not hide the window.
    RunFor(800, false);
    ASSERT_EQ(video.geometry(), screen);
    const QImage shot = video.screen()->grabWindow(0).toImage();
    const auto lit = [&](int x, int y) { return qGray(shot.pixel(x, y)) > 40; };
    // A 4:3 picture on a wider screen: full height, centred, dark bars beside it.
    const int pictureWidth = screen.height() * 4 / 3;
    const int left = (screen.width() - pictureWidth) / 2;
    for (int y : {3, screen.height() / 2, screen.height() - 4})
        EXPECT_TRUE(lit(screen.width() / 2, y)) << "picture at the middle, row " << y;
    // The test picture's rainbow band runs across its whole width, a fifth up from its foot.
    const int band = screen.height() * 81 / 100;
    for (int x : {left + 8, left + pictureWidth - 8}) EXPECT_TRUE(lit(x, band)) << "picture's edge, column " << x;
    // The band is near the picture's foot: as high up from the foot, its first bar is black.
    EXPECT_FALSE(lit(left + 8, screen.height() - band)) << "the picture is upright";
    if (left > 8) {
        EXPECT_FALSE(lit(left / 2, band)) << "bar on the left";
        EXPECT_FALSE(lit(screen.width() - left / 2, band)) << "bar on the right";
    }

    video.ToggleFullScreen(SaverSwitch::Unused);
    RunFor(300, false);
    EXPECT_EQ(video.frameGeometry(), before);
}

TEST_F(Engine, StopRewindsAndKeepsTheMedia)
{
    Open(Media("clip.avi"));
    ASSERT_EQ(f.state().LastResult, 0);
    RunFor(400);
    ASSERT_GT(f.state().Position, 0.1);
    StopPlayback(*f.player);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Stopped);
    EXPECT_FALSE(f.videoWindow().isVisible());
    RunFor(200, false);
    EXPECT_NEAR(EngineProperty("time-pos"), 0.0, 0.05);

    // The same media plays on from a seek: it was not unloaded.
    SeekToCell(*f.player, 26);
    RunFor(250);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_GT(EngineProperty("time-pos"), 0.45);
}

TEST_F(Engine, ASeekToTheLastCellPlaysTheTracksLastFiftieth)
{
    f.state().PlayType = "CIRCLE";
    Open(Media("tone.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    RunFor(200);
    const int opened = counted.Created;
    SeekToCell(*f.player, 50);
    EXPECT_DOUBLE_EQ(f.state().Position, f.state().Duration * 49 / 50);
    MediaTick(*f.player);
    EXPECT_EQ(counted.Created, opened) << "the track plays on";
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.state().Progress, 49);
}

// mpv reports the position some fifteen times a second, each read on its
// own thread: one read just before a seek ran must not take the player back
// to where it was (the progress bar would jump back, the end come early).
TEST_F(Engine, AfterASeekThePositionIsTheTargetsNeverTheOneBefore)
{
    f.state().PlayType = "STOP";
    Open(Media("long.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    MediaEngine &engine = *f.state().Graph;
    RunFor(300, false);
    // Back and forth between two places far apart, while it plays; before
    // each seek the engine's reports pile up unread, as between two ticks.
    // Whether a report is under way as a seek goes out is up to mpv's
    // threads: the test seeks often enough to meet one.
    for (int i = 0; i < 48; ++i) {
        QThread::msleep(60);
        const double target = i % 2 ? 9.0 : 2.0;
        ASSERT_EQ(engine.SetPosition(target), 0);
        for (int look = 0; look < 3; ++look) {
            const double position = engine.Position();
            EXPECT_GE(position, target - 0.01) << "seek " << i << " to " << target << ", look " << look;
            EXPECT_LT(position, target + SeekSlackForTest) << "seek " << i << " to " << target << ", look " << look;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(10);
        }
    }
}

// With the null audio output too: mpv has sent the last of the tone out well
// before the output has played it, and only then is the track over.
TEST_F(Engine, ATrackIsOverOnlyOnceItsSoundHasPlayed)
{
    f.state().PlayType = "STOP";
    Open(Media("tone.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    QElapsedTimer playing;
    playing.start();
    QElapsedTimer clock;
    clock.start();
    qint64 nextTick = 30;
    while (f.state().PlayState == PlaybackState::Playing && clock.elapsed() < 4000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
        if (clock.elapsed() >= nextTick) {
            f.player->Beat.Beat();
            nextTick += 30;
        }
    }
    ASSERT_EQ(f.state().PlayState, PlaybackState::Stopped) << "the end was never seen";
    // A second of sound; the end is seen on a media tick after it.
    EXPECT_GE(playing.elapsed(), 980);
    // Nor does it wait for the engine's last resort.
    EXPECT_LT(playing.elapsed(), 2000);
}

// One core goes from track to track: a failed open on it leaves the next
// open, and what plays then, as they would be on a new one.
TEST_F(Engine, AFailedOpenDoesNotSpoilTheNext)
{
    f.state().PlayType = "STOP";
    Open(Media("tone.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    Open(Media("junk.mp3"));
    ASSERT_TRUE(f.state().OpenFailed);
    f.state().OpenFailed = false;

    Open(Media("clip.avi"));
    EXPECT_EQ(f.state().LastResult, 0);
    EXPECT_EQ(f.state().VideoAttachResult, 0);
    RunFor(1800);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Stopped) << "the video played to its end";
    EXPECT_GE(f.state().Graph->Position(), f.state().Graph->Duration());
}

// A film opens straight into the video window's output: mpv decodes it once,
// never first into no output and again once the window is there.
TEST_F(Engine, AFilmIsDecodedOnceStraightIntoItsWindow)
{
    f.state().PlayType = "STOP";
    // The first film of a run may have mpv choose among outputs.
    Open(Media("clip.avi"));
    ASSERT_EQ(f.state().LastResult, 0);
    RunFor(200);
    // The film watched is the first on a new core, after a sound.
    ReleaseMedia(f.state());
    engines.ReleaseKept();
    Open(Media("tone.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    mpv_handle *log = mpv_create_client(static_cast<MpvEngine *>(f.state().Graph.get())->Core(), "test-log");
    ASSERT_NE(log, nullptr);
    mpv_request_log_messages(log, "info");
    Open(Media("clip.avi"));
    ASSERT_EQ(f.state().VideoAttachResult, 0);
    QElapsedTimer clock;
    clock.start();
    do RunFor(100);
    while (EngineProperty("time-pos") <= 0.3 && clock.elapsed() < 5000);
    EXPECT_GT(EngineProperty("time-pos"), 0.3) << "the film plays";
    QStringList outputs;
    for (const mpv_event *event = mpv_wait_event(log, 0); event->event_id != MPV_EVENT_NONE;
         event = mpv_wait_event(log, 0)) {
        const auto *message = static_cast<const mpv_event_log_message *>(event->data);
        if (event->event_id == MPV_EVENT_LOG_MESSAGE && QByteArrayView(message->prefix) == "cplayer" &&
            QByteArrayView(message->text).startsWith("VO: ["))
            outputs << QString::fromUtf8(message->text).trimmed();
    }
    mpv_destroy(log);
    ASSERT_EQ(outputs.size(), 1) << outputs.join(" | ").toStdString();
    EXPECT_FALSE(outputs[0].startsWith("VO: [null]")) << outputs[0].toStdString();
}

// The end of an open is news the player acts on at once (the track starts
// sounding), whatever its next tick: the engine takes it in by itself and
// calls the player back, for a sound, a film and a file that fails alike.
TEST_F(Engine, AnOpensEndReachesThePlayerWithoutWaitingForItsTick)
{
    struct Case {
        const char *name;
        bool plays;
    };
    for (const Case c : {Case{"tone.wav", true}, Case{"clip.avi", true}, Case{"junk.mp3", false}}) {
        SCOPED_TRACE(c.name);
        int32_t rc = -1;
        std::unique_ptr<MediaEngine> engine = engines.Create(&rc);
        ASSERT_NE(engine, nullptr);
        int ends = 0;
        int32_t outcome = MediaEngine::OpenPending;
        engines.WhenNewsComes([&] {
            ++ends;
            outcome = engine->OpenOutcome();
        });
        // The player's next tick is far off.
        engine->NextTickWithin(60000);
        ASSERT_EQ(engine->BeginOpen(QFile::encodeName(Media(c.name))), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 5000));
        engines.WhenNewsComes(nullptr);
        EXPECT_EQ(ends, 1) << "the player was told of the open's end";
        if (c.plays) EXPECT_EQ(outcome, 0);
        else EXPECT_NE(outcome, 0);
        EXPECT_NE(outcome, MediaEngine::OpenPending);
    }
}

// The engine made ready in the background tells the player when it is (a
// start with files named waits for that news), and is the one Create gives.
TEST_F(Engine, APreparedEngineIsNewsWhenItIsReady)
{
    int news = 0;
    bool readyAtNews = false;
    engines.WhenNewsComes([&] {
        ++news;
        readyAtNews = engines.Ready();
    });
    engines.Prepare();
    EXPECT_TRUE(QTest::qWaitFor([&] { return news > 0; }, 10000)) << "the news that the engine is ready";
    engines.WhenNewsComes(nullptr);
    EXPECT_EQ(news, 1);
    EXPECT_TRUE(readyAtNews);
    int32_t rc = -1;
    std::unique_ptr<MediaEngine> engine = engines.Create(&rc);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(engine->BeginOpen(QFile::encodeName(Media("tone.wav"))), 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            engine->TakeEvents();
            return engine->OpenOutcome() != MediaEngine::OpenPending;
        },
        5000));
    EXPECT_EQ(engine->OpenOutcome(), 0) << "the prepared core plays";
}

// A film whose open has ended waits for its window; no one attaching it
// (the player gone meanwhile) must not stall the core: it plays on after a
// moment, and an engine let go while its film waits leaves the core free.
TEST_F(Engine, AFilmWaitingForItsWindowNeverStallsTheCore)
{
    const auto openNow = [this](const char *name) {
        int32_t rc = -1;
        std::unique_ptr<MediaEngine> engine = engines.Create(&rc);
        EXPECT_EQ(rc, 0);
        if (!engine) return engine;
        EXPECT_EQ(engine->BeginOpen(QFile::encodeName(Media(name))), 0);
        QElapsedTimer clock;
        clock.start();
        while (engine->OpenOutcome() == MediaEngine::OpenPending && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        EXPECT_EQ(engine->OpenOutcome(), 0) << name;
        return engine;
    };
    const auto playsWithin = [](MediaEngine &engine, int ms) {
        engine.Run();
        QElapsedTimer clock;
        clock.start();
        while (engine.Position() <= 0.2 && clock.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        return engine.Position() > 0.2;
    };

    std::unique_ptr<MediaEngine> film = openNow("clip.avi");
    ASSERT_NE(film, nullptr);
    EXPECT_TRUE(playsWithin(*film, 3000)) << "the film played on unseen";
    film.reset();

    film = openNow("clip.avi");
    ASSERT_NE(film, nullptr);
    film.reset();
    std::unique_ptr<MediaEngine> sound = openNow("tone.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(playsWithin(*sound, 2000)) << "the sound after it plays";
}

// A film queued after a sound takes over at the sound's end, on the same
// engine, and shows in its window.
TEST_F(Engine, AFilmQueuedAfterASoundTakesOverInItsWindow)
{
    ASSERT_TRUE(PlayToneThen("clip.avi"));
    const int engines = counted.Created;
    QElapsedTimer clock;
    clock.start();
    do RunFor(100);
    while ((f.state().CurrentIndex != 1 || EngineProperty("time-pos") <= 0.3) && clock.elapsed() < 5000);
    EXPECT_EQ(f.state().CurrentIndex, 1);
    EXPECT_EQ(counted.Created, engines) << "mpv went on to the queued film by itself";
    EXPECT_EQ(f.state().VideoAttachResult, 0);
    EXPECT_TRUE(f.videoWindow().isVisible());
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_GT(EngineProperty("time-pos"), 0.3) << "the film plays";
}

// An empty file after a track is told as empty, as when it is chosen.
TEST_F(Engine, AnEmptyFileAfterATrackIsToldAsEmpty)
{
    QFile empty(Media("empty.mp3"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(PlayToneThen("empty.mp3"));
    // The failure is told, and the circle goes on to the tone at once.
    testing::internal::CaptureStderr();
    RunFor(2000);  // the tone lasts a second
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_THAT(told, ::testing::HasSubstr("empty.mp3\": the file is empty")) << told;
}

// A track chosen while the one before is still opening (a start handed the
// player its files meanwhile): the new engine on the same core hears of its
// own open, however the old open's news and the core's first reports fall.
TEST_F(Engine, AnOpenReplacedWhileUnderWayEnds)
{
    f.state().PlayType = "STOP";
    AddTrack(*f.player, QFile::encodeName(Media("tone.wav")));
    AddTrack(*f.player, QFile::encodeName(Media("clip.avi")));
    for (int round = 0; round < 25; ++round) {
        for (int index : {0, 1}) {
            f.state().CurrentIndex = index;
            TakeCurrentFile(f.state());
            PlayCurrent(*f.player);
            // The core goes on with the open while the player does nothing.
            QThread::msleep(round % 5);
        }
        SettleWithin(5000);
        ASSERT_EQ(f.state().LastResult, 0) << "round " << round;
        StopPlayback(*f.player);
    }
}

// A stream that never answers times out; the file opened next plays.
TEST_F(Engine, AStreamThatTimesOutDoesNotSpoilTheNext)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    ::listen(listener, 8);  // connections wait in the backlog, never answered

    f.state().PlayType = "STOP";
    Open(Media("tone.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    Open(QStringLiteral("http://127.0.0.1:%1/silent.wav").arg(ntohs(addr.sin_port)));
    EXPECT_NE(f.state().LastResult, 0);
    EXPECT_TRUE(f.state().OpenFailed);
    ::close(listener);
    f.state().OpenFailed = false;

    Open(Media("tone.wav"));
    EXPECT_EQ(f.state().LastResult, 0);
    RunFor(300);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_GT(EngineProperty("time-pos"), 0.1) << "the tone plays";
}

// What a station's address serves decides how it plays; each address is
// asked for at most twice, and a failure says why in the engine's words.
TEST_F(Engine, StationAddressesPlayWhateverTheyServe)
{
    QFile wav(Media("tone.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=6",
                            "-c:a", "libmp3lame", "-b:a", "64k", "-f", "mp3", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
    StationServer server(wav.readAll(), ffmpeg.readAllStandardOutput());
    f.state().PlayType = "STOP";

    struct Case {
        const char *path;
        bool plays;
        const char *reason;  // in the failure, when it does not
        int requests = 2;    // at most, for the path
    };
    const Case cases[] = {
        {"/list.m3u", true, ""},
        {"/list.xspf", true, ""},  // its first entry is missing: the next plays
        {"/missing.mp3", false, "404"},
        {"/loop", false, ""},
        // Headers, then silence: no answer, and not asked for again as a list.
        {"/silent", false, "no answer in time"},
        // Taken in, never answered: no answer either, not a failed load.
        {"/hang", false, "no answer in time"},
        // A list naming itself is followed five lists deep (and the one or
        // two more mpv may have begun to ask for, reading ahead, before it is
        // stopped), not until the open's time runs out.
        {"/self.m3u", false, "more than five deep", 8},
        // A list inside a list that has nothing to play: the outer list goes on.
        {"/outer.m3u", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        f.state().PlayFailure.clear();
        Open(QString::fromUtf8(server.base() + c.path));
        if (c.plays) {
            EXPECT_EQ(s().LastResult, 0);
            EXPECT_EQ(s().PlayState, PlaybackState::Playing);
            RunFor(300);
            EXPECT_GT(EngineProperty("time-pos"), 0.05) << "the tone plays";
            EXPECT_FALSE(s().Live) << "a file has an end";
        } else {
            EXPECT_TRUE(s().OpenFailed);
            EXPECT_THAT(s().PlayFailure.toStdString(), ::testing::HasSubstr(c.reason));
        }
        EXPECT_LE(server.requests(c.path), c.requests) << "how often the address is asked for";
    }
    EXPECT_EQ(server.requests("/silent"), 1) << "a silent station is not asked again for a list";
    EXPECT_EQ(server.requests("/missing.mp3"), 2) << "once in the list, once alone";
    EXPECT_EQ(server.requests("/inner.m3u"), 1) << "a list mpv read is not read again as XSPF";
    EXPECT_EQ(server.requests("/gone.mp3"), 1);
    EXPECT_EQ(server.requests("/tone.wav"), 3);

    // A station behind a PLS: live, its songs' titles shown, no length.
    Open(QString::fromUtf8(server.base() + "/list.pls"));
    ASSERT_EQ(s().LastResult, 0);
    QElapsedTimer clock;
    clock.start();
    while (s().StreamTitle.isEmpty() && clock.elapsed() < 5000) RunFor(100);
    EXPECT_EQ(s().StreamTitle, "Song 1 by Band");
    EXPECT_TRUE(s().Live);
    EXPECT_EQ(s().Duration, 0);
    EXPECT_EQ(s().Progress, 0);
    EXPECT_EQ(ShownName(s()), "Song 1 by Band");
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(server.requests("/radio"), 1);
    const double position = s().Position;
    RunFor(1200);
    EXPECT_GT(s().Position, position + 0.5) << "its time counts up";

    // An older station's title in Windows-1252 reads as it was meant.
    Open(QString::fromUtf8(server.base() + "/radio-1252"));
    ASSERT_EQ(s().LastResult, 0);
    clock.restart();
    while (s().StreamTitle.isEmpty() && clock.elapsed() < 5000) RunFor(100);
    EXPECT_EQ(s().StreamTitle, QStringLiteral("Caf\u00e9 del Mar \u2013 M\u00fcller"));
}

// A station that falls silent for a while and then goes on plays on: its
// track does not end, and it is not asked for again.
TEST_F(Engine, AStationThatFallsSilentForAWhilePlaysOn)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-y", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=6",
                            "-c:a", "libmp3lame", "-b:a", "64k", "-f", "mp3", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
    StationServer server({}, ffmpeg.readAllStandardOutput());
    s().PlayType = "STOP";
    Open(QString::fromUtf8(server.base() + "/radio-pause"));
    ASSERT_EQ(s().LastResult, 0);
    RunFor(300);
    ASSERT_TRUE(s().Live);
    // 6 s of sound came (4 s and the 2 s it runs ahead), then 12 s of nothing.
    RunFor(19000);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(server.requests("/radio-pause"), 1);
    const double position = s().Position;
    RunFor(2000);
    EXPECT_GT(s().Position, position + 1) << "its sound goes on";
}

// An https station shows a certificate the system trusts, made out to the
// name it was asked by. The test's own authority stands in for the system's.
TEST_F(Engine, SecureStationsProveWhoTheyAre)
{
    QTemporaryDir keys;
    ASSERT_TRUE(keys.isValid());
    const auto openssl = [&](const QStringList &arguments) {
        QProcess run;
        run.setWorkingDirectory(keys.path());
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start("openssl", arguments);
        const bool done = run.waitForFinished(30000) && run.exitCode() == 0;
        if (!done) ADD_FAILURE() << run.readAll().toStdString();
        return done;
    };
    ASSERT_TRUE(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "authority.key", "-out",
                         "authority.pem", "-days", "2", "-subj", "/CN=velmot test authority"}));
    ASSERT_TRUE(QFile::copy(keys.filePath("authority.pem"), Media("authority.pem")));
    // Three stations' certificates: from that authority, one for the address
    // the test asks by and one for another name; and one of its own making.
    for (const auto &[station, altName] : {std::pair{"right", "IP:127.0.0.1"}, {"other", "DNS:radio.example"}}) {
        QFile names(keys.filePath("names.cnf"));
        ASSERT_TRUE(names.open(QIODevice::WriteOnly | QIODevice::Truncate));
        names.write(QByteArray("subjectAltName=") + altName + "\n");
        names.close();
        ASSERT_TRUE(openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", QString(station) + ".key", "-out",
                             "station.csr", "-subj", "/CN=" + QString(altName).section(':', 1)}));
        ASSERT_TRUE(openssl({"x509", "-req", "-in", "station.csr", "-CA", "authority.pem", "-CAkey", "authority.key",
                             "-CAcreateserial", "-out", QString(station) + ".pem", "-days", "2", "-extfile",
                             "names.cnf"}));
    }
    ASSERT_TRUE(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "stranger.key", "-out",
                         "stranger.pem", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"}));
    ASSERT_TRUE(QFile::copy(Media("tone.wav"), keys.filePath("tone.wav")));

    // openssl's own web server: the folder's files over TLS, on a free port
    // of loopback.
    const QString stationNames[] = {"right", "other", "stranger"};
    QProcess stations[3];
    QByteArray ports[3];
    for (int i = 0; i < 3; ++i) {
        stations[i].setWorkingDirectory(keys.path());
        stations[i].start("openssl", {"s_server", "-WWW", "-accept", "127.0.0.1:0", "-cert",
                                      stationNames[i] + ".pem", "-key", stationNames[i] + ".key"});
        QElapsedTimer clock;
        clock.start();
        while (ports[i].isEmpty() && clock.elapsed() < 10000 && stations[i].waitForReadyRead(1000)) {
            while (stations[i].canReadLine()) {
                const QByteArray line = stations[i].readLine().trimmed();
                if (line.startsWith("ACCEPT ")) ports[i] = line.mid(line.lastIndexOf(':') + 1);
            }
        }
        ASSERT_FALSE(ports[i].isEmpty()) << "openssl s_server did not start";
    }

    struct Case {
        int station;
        const char *reason;  // of the failure, or nullptr: it plays
    };
    const Case cases[] = {
        // A true certificate, but made out to another name.
        {1, "does not match"},
        // One its own station made, which nobody vouches for.
        {2, "failed verification"},
        {0, nullptr},
    };
    for (const Case &c : cases) {
        const QByteArray address = "https://127.0.0.1:" + ports[c.station] + "/tone.wav";
        SCOPED_TRACE(stationNames[c.station].toStdString());
        int32_t created = 1;
        auto engine = engines.Create(&created);
        ASSERT_EQ(created, 0);
        ASSERT_EQ(engine->BeginOpen(address), 0);
        QElapsedTimer clock;
        clock.start();
        int32_t outcome = MediaEngine::OpenPending;
        while (outcome == MediaEngine::OpenPending && clock.elapsed() < MediaEngine::OpenTimeoutMs + 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            outcome = engine->OpenOutcome();
        }
        if (!c.reason) {
            EXPECT_EQ(outcome, 0) << engine->FailureText(outcome).toStdString();
        } else {
            EXPECT_NE(outcome, 0);
            EXPECT_NE(outcome, MediaEngine::OpenPending);
            EXPECT_THAT(engine->FailureText(outcome).toStdString(), ::testing::HasSubstr(c.reason));
        }
    }
    for (QProcess &station : stations) {
        station.kill();
        station.waitForFinished();
    }
}

// A picture after a sound, on the core the sound played on: frames reach the panel.
TEST_F(Engine, APictureFollowsASound)
{
    Open(Media("cover.mp3"));
    ASSERT_EQ(f.state().LastResult, 0);
    RunFor(200);
    Open(Media("clip.avi"));
    ASSERT_EQ(f.state().VideoAttachResult, 0);
    ASSERT_TRUE(f.videoWindow().isVisible());
    auto *panel = qobject_cast<VideoPanel *>(f.videoWindow().videoPanel);
    ASSERT_NE(panel, nullptr);
    // The first picture of a run waits for mpv's choice of output.
    QElapsedTimer clock;
    clock.start();
    do RunFor(100, false);
    while (EngineProperty("time-pos") <= 0.1 && clock.elapsed() < 5000);
    EXPECT_TRUE(panel->HasFrame());
    EXPECT_GT(EngineProperty("time-pos"), 0.1) << "the video plays";
}

TEST_F(Engine, EachVolumeLevelReachesTheEngine)
{
    Open(Media("tone.wav"));
    ASSERT_EQ(f.state().LastResult, 0);
    // mpv's volume is a percentage on a cubic scale.
    const double percent[8] = {0, 32.860, 48.232, 63.096, 74.989, 82.540, 90.852, 100};
    for (int level : {7, 0, 1, 2, 3, 4, 5, 6, 7, 9, -3}) {
        f.state().VolumeLevel = level;
        MediaTick(*f.player);
        RunFor(60, false);
        EXPECT_NEAR(EngineProperty("volume"), percent[std::clamp(level, 0, 7)], 0.01) << level;
    }
}

}  // namespace

namespace {

// Every type of the default list plays: a file of each, made with ffmpeg.
TEST_F(Engine, EveryDefaultTypePlays)
{
    const QStringList sound = {"-f", "lavfi", "-i", "sine=frequency=440:duration=1:sample_rate=44100"};
    const QStringList picture = {"-f", "lavfi", "-i", "testsrc=duration=1:size=160x120:rate=25"};
    const QMap<QByteArray, QStringList> made = {
        {".mkv", picture + sound + QStringList{"-c:v", "mpeg4", "-c:a", "libvorbis"}},
        {".mp3", sound + QStringList{"-c:a", "libmp3lame"}},
        {".wma", sound + QStringList{"-c:a", "wmav2"}},
        {".wav", sound},
        {".vob", picture + sound + QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"}},
        {".avi", picture + QStringList{"-c:v", "mpeg4"}},
        {".mpg", picture + sound + QStringList{"-c:v", "mpeg1video", "-c:a", "mp2", "-f", "mpeg"}},
        {".mp4", picture + sound + QStringList{"-c:v", "mpeg4", "-c:a", "aac"}},
        {".mov", picture + QStringList{"-c:v", "mpeg4"}},
        {".mpeg", picture + QStringList{"-c:v", "mpeg1video", "-f", "mpeg"}},
        {".flv", picture + QStringList{"-c:v", "flv1"}},
        {".wmv", picture + QStringList{"-c:v", "wmv2", "-f", "asf"}},
        {".qt", picture + QStringList{"-c:v", "mpeg4", "-f", "mov"}},
        {".flac", sound + QStringList{"-c:a", "flac"}},
        {".ogg", sound + QStringList{"-c:a", "libvorbis"}},
        {".oga", sound + QStringList{"-c:a", "flac", "-f", "ogg"}},
        {".opus", sound + QStringList{"-c:a", "libopus", "-ar", "48000"}},
        {".m4a", sound + QStringList{"-c:a", "aac", "-f", "ipod"}},
        {".aac", sound + QStringList{"-c:a", "aac", "-f", "adts"}},
        {".mka", sound + QStringList{"-c:a", "libvorbis", "-f", "matroska"}},
        {".webm", picture + QStringList{"-c:v", "libvpx", "-deadline", "realtime"}},
        {".m4v", picture + QStringList{"-c:v", "mpeg4", "-f", "m4v"}},
        {".ts", picture + sound + QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpegts"}},
        {".3gp", picture + QStringList{"-c:v", "mpeg4", "-f", "3gp"}},
        {".wv", sound + QStringList{"-c:a", "wavpack"}},
    };
    // Other players' lists, each naming the tone beside it: the tone plays.
    const QMap<QByteArray, QByteArray> lists = {
        {".m3u", "tone.wav\n# without a header, as many are\n"},
        {".m3u8", "#EXTM3U\n#EXTINF:1,Tone\ntone.wav\n"},
        {".pls", "[playlist]\nFile1=tone.wav\nTitle1=Tone\nNumberOfEntries=1\nVersion=2\n"},
        {".xspf", "<?xml version=\"1.0\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
                  "<trackList><track><location>tone.wav</location></track></trackList></playlist>\n"},
    };
    for (const QByteArray &extension : ParseExtensions(DefaultExtensionFilter)) {
        if (extension == ".velmot") continue;  // a playlist, read by the player itself
        if (extension == ".ape") continue;     // ffmpeg cannot write Monkey's Audio; the engine reads it
        SCOPED_TRACE(extension.toStdString());
        const QString path = Media(QStringLiteral("sample") + QString::fromLatin1(extension));
        if (lists.contains(extension)) {
            QFile list(path);
            ASSERT_TRUE(list.open(QIODevice::WriteOnly) && list.write(lists[extension]) > 0);
        } else {
            ASSERT_TRUE(made.contains(extension)) << "no way to make a file of this type";
            QProcess ffmpeg;
            ffmpeg.start("ffmpeg", QStringList{"-y", "-loglevel", "error"} + made[extension] + QStringList{"-t", "1", path});
            ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0) << ffmpeg.readAllStandardError().toStdString();
        }
        Open(path);
        EXPECT_EQ(s().LastResult, 0);
        EXPECT_EQ(s().PlayState, PlaybackState::Playing);
        RunFor(300);
        EXPECT_GT(s().Duration, 0.5);
    }
}

}  // namespace
