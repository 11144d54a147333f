// Playback control, navigation and the media tick, on the scriptable engine.
#include "platform/Errors.h"
#include "playback/Gapless.h"
#include "playback/Levels.h"
#include "playback/Monitor.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/PlaylistCommands.h"
#include "app/Heartbeat.h"
#include "app/NameScroll.h"
#include "session/MprisView.h"
#include "PlayerFixture.h"

#include <QTemporaryDir>
#include <functional>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Part = MediaEngine::Part;

// Drives playback through a fixture whose engine, dialogs and power control are fakes, so that a
// test sets the state and a media script, calls a command, and reads back the player's state and
// the engine's call log. No tick comes by itself: MediaTick brings position, length, volume, a
// track's end and a pending start into the state, while FrameTick carries on after a failed or
// slow open. A test that expects such an effect therefore has to call the right tick first. The
// derived fixtures add opens that hang and tracks queued in the engine.
class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.startStill();  // the test drives every tick
    }
    void TearDown() override { f.stop(); }

    // Tracks that exist on disk (the fake engine does not read them).
    QByteArray Track(const char *name)
    {
        f.folder.write(name, "x");
        return QFile::encodeName(f.folder.path(name));
    }
    void AddTracks(std::initializer_list<const char *> names)
    {
        for (const char *n : names) AddTrack(*f.player, Track(n));
    }
    // Chooses entry i and plays it, as a double click in the list does.
    void PlayEntry(int i) { PlayTrackFromStart(*f.player, i); }
    // Gives the path held by the newest engine, or an empty one before an engine exists. It names
    // a file even while its open still hangs, so tests check PlayState beside it.
    QByteArray Playing() { return f.fakeEngines.Last ? f.fakeEngines.Last->Path : QByteArray(); }
    QByteArray Path(const char *name) { return QFile::encodeName(f.folder.path(name)); }
    PlayerState &s() { return f.state(); }
    // An engine already open also follows later changes here: a test can set Duration to 0 in
    // mid-track and see it at the next media tick. Results for creating or rendering have to be
    // set before the open that should meet them.
    FakeMediaScript &script() { return f.fakeEngines.Script; }

    PlayerFixture f;
};

TEST_F(Playback, NothingIsPolledBeforeTheFirstOpen)
{
    // A LastResult of 1 stands for nothing loaded, 0 for a successful open. With 1 the tick must
    // neither create an engine nor touch the progress.
    EXPECT_EQ(s().LastResult, 1);
    s().VolumeLevel = 3;
    MediaTick(*f.player);
    EXPECT_EQ(s().Graph, nullptr);
    EXPECT_EQ(s().Progress, 0);
}

TEST_F(Playback, ATrackStartsAtTheChosenVolume)
{
    AddTracks({"a.mp3"});
    for (int32_t level : {0, 3, 7}) {
        s().VolumeLevel = level;
        PlayEntry(0);
        ASSERT_EQ(s().PlayState, PlaybackState::Playing);
        // The volume has to be set by the open itself. If it waited for the next media tick, a
        // track chosen at level 0 would sound at another volume until then.
        EXPECT_EQ(f.fakeEngines.Last->Volume, VolumeForLevel(level)) << "level " << level << ", before any media tick";
    }
}

TEST_F(Playback, PlayCurrentOpensOnlyExistingFilesOrAcceptedStreams)
{
    struct Case {
        QByteArray file;
        Streams streams;
        bool opens;
    };
    // A folder with a music file's name: the path exists, so a check for existence alone would
    // wrongly open it.
    QDir().mkpath(f.folder.path("folder.mp3"));
    const Case cases[] = {
        {Track("real.mp3"), Streams::Accepted, true},
        {Track("real2.mp3"), Streams::Refused, true},
        {QFile::encodeName(f.folder.path("missing.mp3")), Streams::Accepted, false},
        {QFile::encodeName(f.folder.path("folder.mp3")), Streams::Accepted, false},
        {"http://radio.example/live", Streams::Accepted, true},
        {"HTTP://radio.example/live", Streams::Accepted, true},
        {"http://radio.example/live", Streams::Refused, false},
        {"mms://radio.example/live", Streams::Accepted, true},
        {"https://radio.example/live", Streams::Accepted, true},
        {"https://radio.example/live", Streams::Refused, false},
        {"", Streams::Accepted, false},
    };
    for (const Case &c : cases) {
        f.state().Tracks.clear();
        AddTrack(*f.player, c.file);
        // The state is set by hand instead of through PlayEntry, because PlayCurrent is called
        // with each case's own choice about streams.
        s().CurrentIndex = 0;
        s().CurrentFile = c.file;
        s().PlayState = PlaybackState::Stopped;
        // 17 is a mark: an accepted open resets the progress to 0, while a refused one must return
        // before it touches the shown state.
        s().Progress = 17;
        const int created = f.fakeEngines.Created;
        PlayCurrent(*f.player, c.streams);
        // Counting engines tells an open from a refusal, since a refused entry must not even
        // create one. The scheme is matched in either case of letters, and Streams::Refused holds
        // back addresses but not local files such as real2.mp3.
        EXPECT_EQ(f.fakeEngines.Created > created, c.opens) << c.file.toStdString();
        EXPECT_EQ(s().Progress, c.opens ? 0 : 17) << c.file.toStdString();
        if (c.opens) {
            EXPECT_EQ(Playing(), c.file);
            EXPECT_EQ(s().PlayState, PlaybackState::Playing);
        }
    }
    // A refusal, unlike a failed creation step, is told without a message box.
    EXPECT_TRUE(f.boxes.Messages.isEmpty());
}

TEST_F(Playback, PlayingSetsTheCursorAndTheState)
{
    AddTracks({"a.mp3", "b.mp3", "c.mp3"});
    // Any place other than 1 will do: a newly opened track shows its name from the first
    // character, which is position 1.
    s().ScrollPos = 9;
    s().Rng.seed(1);
    PlayEntry(2);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(s().PlayingIndex, 2);
    EXPECT_EQ(s().ScrollPos, 1);
    EXPECT_EQ(s().LastResult, 0);
    // The whole log is compared, so a second render or a run before the render fails here as well
    // as a missing call.
    EXPECT_EQ(f.fakeEngines.Log, (QStringList{"Create", "Render " + f.folder.path("c.mp3"), "Run"}));
    EXPECT_NE(s().MediaControl, nullptr);
    EXPECT_NE(s().MediaPosition, nullptr);
}

TEST_F(Playback, AResumeRunsThePausedMediaWithoutReopening)
{
    AddTracks({"a.mp3"});
    PlayEntry(0);
    f.fakeEngines.Last->Position_ = 30;
    // The tick copies the engine's position into the state. Without it PositionDays would still be
    // 0, and the later check that a resume keeps the shown times would prove nothing.
    MediaTick(*f.player);
    PausePlayback(*f.player);
    EXPECT_EQ(s().PlayState, PlaybackState::Paused);
    const double shown = s().PositionDays;
    ASSERT_GT(shown, 0);
    f.fakeEngines.Log.clear();
    PlayCurrent(*f.player, Streams::Refused);
    // Exactly one call: a resume that created or rendered again would lose the position at 30 s.
    EXPECT_EQ(f.fakeEngines.Log, QStringList{"Run"});
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(s().PositionDays, shown) << "the shown times stay";

    // A stale failed render blocks the resume.
    PausePlayback(*f.player);
    // Set by hand to show that the flag outranks the pause: PlayCurrent leaves the engine alone
    // and the state stays Paused.
    s().OpenFailed = true;
    f.fakeEngines.Log.clear();
    PlayCurrent(*f.player);
    EXPECT_EQ(f.fakeEngines.Log, QStringList{});
    EXPECT_EQ(s().PlayState, PlaybackState::Paused);
}

// A laptop does not suspend in the middle of an album, and sleeps again
// once nothing plays.
TEST(PlaybackAndSleep, TheMachineIsHeldAwakeOnlyWhileATrackPlays)
{
    // The test has its own fixture because it stops the player itself and looks at the hold
    // afterwards; under Playback, TearDown would call stop a second time.
    PlayerFixture f;
    f.startStill();
    for (const char *name : {"a.mp3", "b.mp3"}) {
        f.folder.write(name, "x");
        AddTrack(*f.player, QFile::encodeName(f.folder.path(name)));
    }
    MediaTick(*f.player);
    EXPECT_FALSE(f.power.SleepHeld) << "nothing plays";
    PlayTrackFromStart(*f.player, 0);
    FrameTick(*f.player);
    MediaTick(*f.player);
    EXPECT_TRUE(f.power.SleepHeld) << "playing";
    PausePlayback(*f.player);
    // The hold follows the state at the media tick, not in the command, so each change is followed
    // by a tick before it is checked.
    MediaTick(*f.player);
    EXPECT_FALSE(f.power.SleepHeld) << "paused";
    PlayCurrent(*f.player);
    MediaTick(*f.player);
    EXPECT_TRUE(f.power.SleepHeld) << "resumed";
    StopPlayback(*f.player);
    MediaTick(*f.player);
    EXPECT_FALSE(f.power.SleepHeld) << "stopped";
    PlayTrackFromStart(*f.player, 1);
    FrameTick(*f.player);
    MediaTick(*f.player);
    EXPECT_TRUE(f.power.SleepHeld) << "playing again";
    // Here no tick follows: ending the player has to release the hold by itself, or the machine
    // would stay awake after it.
    f.stop();
    EXPECT_FALSE(f.power.SleepHeld) << "the player ended";
    // The six entries are play, pause, resume, stop, play and the end. The first tick, with
    // nothing playing, adds no leading false, and a call repeated on every tick would lengthen the
    // list.
    EXPECT_EQ(f.power.SleepHolds, (QList<bool>{true, false, true, false, true, false})) << "once per change";
}

TEST_F(Playback, EachFailedCreationStepShowsItsLine)
{
    struct Case {
        // The interface the engine refuses to hand out.
        std::optional<Part> part;  // empty: the engine cannot be created
        // Index into the state's Texts of the line that the message box must show.
        int text;
    };
    const Case cases[] = {{std::nullopt, 18},     {Part::Control, 19},  {Part::Events, 20},
                          {Part::VideoWindow, 21}, {Part::Audio, 22},   {Part::Position, 23}};
    AddTracks({"a.mp3"});
    for (const Case &c : cases) {
        // Starts from a fresh script, or the refusal of the previous case would still be in force
        // and the earlier step would fail first.
        script() = FakeMediaScript{};
        if (c.part) script().QueryResults[*c.part] = -2147467262;  // no such interface
        else script().CreateResult = -2147221164;                // class not registered
        f.boxes.Messages.clear();
        // A mark that must survive: a failed creation leaves the shown art alone.
        s().ArtIndex = 3;
        s().PlayState = PlaybackState::Stopped;
        PlayEntry(0);
        // An assertion that ends the test, because the next line reads the first message and must
        // not do so on an empty list.
        ASSERT_EQ(f.boxes.Messages.size(), 1) << c.text;
        EXPECT_EQ(f.boxes.Messages[0], s().Texts[c.text]);
        EXPECT_EQ(s().LastResult, c.part ? -2147467262 : -2147221164);
        EXPECT_EQ(s().PlayState, PlaybackState::Stopped) << "nothing runs";
        EXPECT_FALSE(s().OpenFailed);
        EXPECT_EQ(s().ArtIndex, 3);
        // Only a failed creation leaves no engine. When an interface is missing the engine itself
        // stays in Graph, so a non-null Graph does not mean that media can be played.
        EXPECT_EQ(s().Graph != nullptr, c.part.has_value());
        // Relies on the order of Part, which is the order in which the interfaces are fetched. A
        // failure at Control, Events, VideoWindow or Audio comes before the audio interface is
        // stored, so it is null; a failure at Position comes after, so it is set.
        EXPECT_EQ(s().BasicAudio == nullptr, !c.part || *c.part <= Part::Audio);
    }
    // While no media is usable the media tick does nothing.
    f.fakeEngines.Log.clear();
    MediaTick(*f.player);
    EXPECT_EQ(f.fakeEngines.Log, QStringList{});
}

TEST_F(Playback, AFailedRenderMovesOnWithTheNextFrameTick)
{
    AddTracks({"a.mp3", "b.mp3", "c.mp3"});
    // The result is positive, yet it counts as a failure just as the negative ones do. A test for
    // results below zero would let this half-opened file play.
    script().RenderResults[QFile::encodeName(f.folder.path("a.mp3"))] = 1;  // a partial render
    PlayEntry(0);
    EXPECT_TRUE(s().OpenFailed);
    EXPECT_EQ(s().LastResult, 1);
    EXPECT_TRUE(f.boxes.Messages.isEmpty()) << "a failed render is not reported";
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    // PlayEntry only records the failure in OpenFailed; the step to the next entry is made here,
    // outside the call that failed.
    FrameTick(*f.player);
    EXPECT_FALSE(s().OpenFailed);
    EXPECT_EQ(s().CurrentIndex, 1);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("b.mp3")));
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 1);
}

// Traces one pass over two bad files: b at row 1 fails, the first frame tick wraps to a at row 0,
// which fails too, and the next tick finds that both were tried and stops. Without that memory the
// list would go round for ever.
TEST_F(Playback, WhenEveryTrackFailsOnePassTriesEachOnceAndStops)
{
    AddTracks({"a.mp3", "b.mp3"});
    for (const char *n : {"a.mp3", "b.mp3"}) script().RenderResults[QFile::encodeName(f.folder.path(n))] = -1;
    PlayEntry(1);
    EXPECT_TRUE(s().OpenFailed);
    FrameTick(*f.player);
    EXPECT_EQ(s().CurrentIndex, 0) << "the next is tried on the next tick";
    EXPECT_TRUE(s().OpenFailed);
    // More ticks than the pass needs: the first ends it, and the others show that it does not
    // begin again.
    for (int tick = 0; tick < 5; ++tick) FrameTick(*f.player);
    EXPECT_EQ(f.fakeEngines.Created, 2) << "each entry once, then the pass ends";
    EXPECT_FALSE(s().OpenFailed);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    EXPECT_EQ(s().LastResult, 1) << "nothing stays loaded";
    EXPECT_FALSE(s().PlayFailure.isEmpty());
    EXPECT_EQ(s().ShownNameText, s().PlayFailure) << "the reason shows in the name's place";
    // -1 means that no tick is due, so the heartbeat may rest. A pass that ended without clearing
    // OpenFailed would keep it awake.
    EXPECT_EQ(NextTickDueMs(*f.player), -1) << "nothing is left to do";

    // A new action begins a new pass; what plays then has its own name again.
    script().RenderResults.clear();
    PlayEntry(0);
    FrameTick(*f.player);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_TRUE(s().PlayFailure.isEmpty());
    EXPECT_EQ(s().ShownNameText, "a.mp3");
}

// With one entry the next track is the same track, so only the record of what the pass has tried
// keeps every tick from opening it again. The count goes from 1 to 2 by the second action alone,
// not by the ten ticks.
TEST_F(Playback, ASingleTrackThatCannotOpenIsTriedOncePerAction)
{
    AddTracks({"a.mp3"});
    script().RenderResults[QFile::encodeName(f.folder.path("a.mp3"))] = -1;
    PlayEntry(0);
    for (int tick = 0; tick < 5; ++tick) FrameTick(*f.player);
    EXPECT_EQ(f.fakeEngines.Created, 1);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    PlayCurrent(*f.player);
    for (int tick = 0; tick < 5; ++tick) FrameTick(*f.player);
    EXPECT_EQ(f.fakeEngines.Created, 2);
}

// Under the random order a pass draws again after each failure; it must
// reach the one entry that plays, however the draws fall, and try no failing
// entry twice. Missing files fail at once, unopenable ones a tick later.
TEST_F(Playback, ARandomPassReachesTheOneEntryThatPlays)
{
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing files" : "files that cannot open");
        ClearPlaylist(*f.player);
        script().RenderResults.clear();
        for (int i = 0; i < 7; ++i) {
            const QByteArray name = "bad" + QByteArray::number(i) + ".mp3";
            if (missing) {
                // The name with .gone added is never written to the folder, so the entry is
                // refused without creating an engine.
                AddTrack(*f.player, QFile::encodeName(f.folder.path(QString::fromLatin1(name) + ".gone")));
            } else {
                AddTrack(*f.player, Track(name.constData()));
                script().RenderResults[QFile::encodeName(f.folder.path(QString::fromLatin1(name)))] = -1;
            }
        }
        // The good entry comes last, at row 7 behind the seven bad ones, so a pass cannot find it
        // merely by starting at the top.
        AddTracks({"good.mp3"});
        const QByteArray good = QFile::encodeName(f.folder.path("good.mp3"));
        s().PlayType = PlayTypeRandom;
        // The generator is not seeded again between rounds, so the 40 steps go through different
        // runs of draws. A pass that forgot what it had tried might succeed in one round and fail
        // in another.
        for (int round = 0; round < 40; ++round) {
            const int createdBefore = f.fakeEngines.Created;
            StepForward(*f.player);
            // At most seven entries can fail, so ten ticks are enough for a correct pass, and the
            // limit keeps a faulty one from looping without end.
            for (int tick = 0; tick < 10 && s().OpenFailed; ++tick) FrameTick(*f.player);
            ASSERT_EQ(s().PlayState, PlaybackState::Playing) << "round " << round;
            ASSERT_EQ(Playing(), good) << "round " << round;
            // Files that cannot open cost an engine each, so a pass may create at most 7 + 1 = 8.
            // Missing files are refused before that, which leaves one engine for the good entry.
            ASSERT_LE(f.fakeEngines.Created - createdBefore, missing ? 1 : 8)
                << "round " << round << ": an entry was opened twice in one pass";
        }
    }
}

// A step back that lands on a track that cannot open goes on back, as it
// does past a missing file; it does not turn round to the track it came from.
TEST_F(Playback, AStepBackPastATrackThatCannotOpenGoesOnBack)
{
    // From c at row 2 the step back reaches bad.mp3 at row 1. The frame tick must then go on to
    // row 0; if it always moved forward after a failure it would return to row 2.
    AddTracks({"a.mp3", "bad.mp3", "c.mp3"});
    script().RenderResults[QFile::encodeName(f.folder.path("bad.mp3"))] = -1;
    s().PlayType = PlayTypeCircle;
    PlayEntry(2);
    StepBack(*f.player);
    EXPECT_TRUE(s().OpenFailed);
    FrameTick(*f.player);
    EXPECT_EQ(s().CurrentIndex, 0);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("a.mp3")));
    // Forward still goes forward.
    StepForward(*f.player);
    FrameTick(*f.player);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("c.mp3")));
}

// The command line's start (also a hand-over's) passes over a first entry
// that is gone, as the end of a track would; with nothing to play it stops
// and says so.
TEST_F(Playback, AStartPassesOverAMissingFirstEntry)
{
    struct Case {
        const char *name;
        // Whether the second entry is a file on disk; the first is missing in both cases.
        bool secondExists;
        PlaybackState state;
    };
    for (const Case &c : {Case{"then_a_track", true, PlaybackState::Playing},
                          Case{"nothing_else", false, PlaybackState::Stopped}}) {
        SCOPED_TRACE(c.name);
        ClearPlaylist(*f.player);
        AddTrack(*f.player, QFile::encodeName(f.folder.path("gone.mp3")));
        if (c.secondExists) AddTracks({"b.mp3"});
        else AddTrack(*f.player, QFile::encodeName(f.folder.path("gone2.mp3")));
        // Brings index, file name and selection to the first entry before the start is requested,
        // so the tick begins with a missing file as its current one.
        s().CurrentIndex = 0;
        TakeCurrentFile(s());
        SelectCurrentTrack(*f.player);
        s().PendingStart = true;
        MediaTick(*f.player);
        // The request is used up whether or not something could play; left set, it would start
        // again on each later media tick.
        EXPECT_FALSE(s().PendingStart);
        EXPECT_EQ(s().PlayState, c.state);
        if (c.secondExists) {
            EXPECT_EQ(s().CurrentIndex, 1);
            EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("b.mp3")));
        } else {
            EXPECT_EQ(s().PlayFailure.isEmpty(), false);
        }
    }
}

TEST(PlaybackRules, TheReasonAnEntryCannotBeOpened)
{
    // These rules look at the real file system, so a temporary folder is enough and no player is
    // started.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("dir.mp3"));
    const QByteArray dir = QFile::encodeName(folder.filePath("dir.mp3"));
    const QByteArray gone = QFile::encodeName(folder.filePath("gone.mp3"));
    const std::tuple<QByteArray, Streams, QString> cases[] = {
        {gone, Streams::Accepted, "file not found"},
        {dir, Streams::Accepted, "a folder, not a file"},
        {"http://example.org/a", Streams::Refused, "a stream is not started from here"},
    };
    for (const auto &[path, streams, reason] : cases) EXPECT_EQ(NotPlayableReason(path, streams), reason) << path.toStdString();

    // A file in a folder that may not be looked into, asked by a process
    // that may not (root may look anywhere, so it becomes nobody).
    ASSERT_TRUE(QDir(folder.path()).mkdir("locked"));
    // The file really exists, so that only the locked folder stands between the process and it.
    // Otherwise "file not found" would be a correct answer.
    QFile inside(folder.filePath("locked/in.mp3"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    const QByteArray locked = QFile::encodeName(inside.fileName());
    // With no permission left, not even the one to pass through the folder, looking up the file
    // inside fails with a permission error for an ordinary user.
    QFile::setPermissions(folder.filePath("locked"), QFileDevice::Permissions());
    // The rights are given up in a child process, because a process that has become nobody cannot
    // turn back into root, and the tests after this one would run without their rights.
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The group is changed before the user: once the user is no longer root, setgid would be
        // refused. Exit code 3 keeps a failed change of user apart from a wrong reason, which
        // gives 1. _exit also skips the destructors, so the child does not delete the temporary
        // folder its parent still uses.
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(3);
        ::_exit(NotPlayableReason(locked, Streams::Accepted) == "permission denied" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The rights come back before the first assertion that could leave the test; otherwise
    // QTemporaryDir might be unable to remove the locked folder when it is destroyed.
    QFile::setPermissions(folder.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 3) << "could not become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "told as out of reach, not as missing";
}

TEST(PlaybackRules, IsStreamUrl)
{
    // The scheme must stand at the very start and include its colon, in either case of letters:
    // "mms:" alone is enough, while "mms", "/http:x" and the longer scheme "mmsh:" are not. https
    // counts as a stream too.
    const std::pair<QByteArray, bool> cases[] = {
        {"http://x", true},   {"HTTP://X", true},  {"Http:", true},    {"mms://x", true},
        {"mms:", true},       {"MMS:x", true},     {"https://x", true}, {"mmsh://x", false},
        {"mms", false},       {"http", false},     {"/http:x", false},  {"", false},
        {"rtsp://x", false},
    };
    for (const auto &[text, stream] : cases) EXPECT_EQ(IsStreamUrl(text), stream) << text.toStdString();
}

// Ordinary rounding would turn 2.5 into 3 and 0.5 into 1; here a half goes to the even neighbour,
// so 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Values beside the half, such as 2.49 and 2.51,
// round as usual.
TEST(PlaybackRules, ProgressRoundsHalvesToEven)
{
    // Duration 50 s: one cell per second.
    const std::pair<double, int> cases[] = {{0, 0}, {2.5, 2}, {3.5, 4}, {2.49, 2}, {2.51, 3},
                                            {49.5, 50}, {50, 50}, {0.5, 0}, {1.5, 2}};
    for (const auto &[position, cells] : cases) EXPECT_EQ(ProgressCells(position, 50), cells) << position;
    // The bar has 50 cells whatever the length: 45 of 90 s is half, so 25 cells.
    EXPECT_EQ(ProgressCells(45, 90), 25);
}

TEST(PlaybackRules, VolumeTable)
{
    const int32_t expected[] = {-10000, -2900, -1900, -1200, -750, -500, -250, 0};
    for (int level = 0; level < 8; ++level) EXPECT_EQ(VolumeForLevel(level), expected[level]);
    // Levels outside the table are clamped to its ends before the lookup: 12 is read as 7 and -1
    // as 0. Without that a bad setting would read beyond the table.
    EXPECT_EQ(VolumeForLevel(12), 0) << "an edited settings file plays at the nearest level";
    EXPECT_EQ(VolumeForLevel(-1), -10000);
}

TEST_F(Playback, TheMediaTickFollowsTheMediaAndAppliesTheVolume)
{
    AddTracks({"a.mp3"});
    // With 100 s in 50 cells each cell is two seconds, so the position of 25 s below falls on 12.5
    // cells and tests the rounding as well.
    script().Duration = 100;
    PlayEntry(0);
    FakeMediaEngine *engine = f.fakeEngines.Last;
    engine->Position_ = 25;
    s().VolumeLevel = 2;
    MediaTick(*f.player);
    EXPECT_EQ(s().Duration, 100);
    EXPECT_EQ(s().Position, 25);
    EXPECT_EQ(s().Progress, 12) << "12.5 cells round to even";
    // The shown times are kept as fractions of a day, hence the division by the 86400 seconds in
    // one.
    EXPECT_DOUBLE_EQ(s().PositionDays, 25.0 / 86400);
    EXPECT_DOUBLE_EQ(s().DurationDays, 100.0 / 86400);
    EXPECT_EQ(engine->Volume, -1900);

    // Also while paused, on every tick.
    PausePlayback(*f.player);
    s().VolumeLevel = 6;
    MediaTick(*f.player);
    EXPECT_EQ(engine->Volume, -250);
    const int calls = engine->VolumeCalls;
    MediaTick(*f.player);
    // The volume is sent again although it has not changed, so the engine comes back to the chosen
    // level by the next tick.
    EXPECT_EQ(engine->VolumeCalls, calls + 1);

    // A live stream (no duration) gets nothing.
    script().Duration = 0;
    s().VolumeLevel = 7;
    MediaTick(*f.player);
    // The level was raised to 7, which would be 0, but the engine keeps the -250 of level 6: the
    // tick leaves the volume alone when there is no length.
    EXPECT_EQ(engine->Volume, -250);
}

struct EndCase {
    const char *name;
    // Compared byte by byte, so "circle" is not CIRCLE but an unknown type, which stops at the
    // end.
    QByteArray playType;
    int playing;
    // Not used for RANDOM, where the test works out the row itself.
    int expectedNext;  // -1: nothing starts
};

class EndOfTrack : public Playback, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfTrack, TheNextTrackFollowsThePlayType)
{
    const EndCase &c = GetParam();
    AddTracks({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
    s().PlayType = c.playType;
    PlayEntry(c.playing);
    // Shown by hand, so that its disappearing can be put down to the end of the track.
    f.videoWindow().show();
    // Seeded only after PlayEntry, so that nothing drawn while the track was started can shift the
    // draw made at its end.
    s().Rng.seed(42);
    // A separate state with the same seed makes the same first draw among four tracks, which
    // foretells the choice. It holds only while the end of a track uses exactly one draw for it.
    const int randomPick = [] { PlayerState probe; probe.Rng.seed(42); return Random(probe, 4); }();
    // A position equal to the length already counts as the end; it need not go beyond it.
    f.fakeEngines.Last->Position_ = f.fakeEngines.Script.Duration;  // at its end
    const int created = f.fakeEngines.Created;
    MediaTick(*f.player);
    EXPECT_FALSE(f.videoWindow().isVisible());
    EXPECT_EQ(s().Progress, 0);
    const int expected = c.playType == "RANDOM" ? randomPick : c.expectedNext;
    if (expected < 0) {
        // When nothing follows, the current row must also stay where it was, so that play starts
        // the same entry again.
        EXPECT_EQ(f.fakeEngines.Created, created);
        EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
        EXPECT_EQ(s().CurrentIndex, c.playing);
        // The ended media stays; every tick finds the end again.
        MediaTick(*f.player);
        EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    } else {
        EXPECT_EQ(f.fakeEngines.Created, created + 1);
        EXPECT_EQ(s().CurrentIndex, expected);
        EXPECT_EQ(s().PlayingIndex, expected);
        EXPECT_EQ(s().PlayState, PlaybackState::Playing);
        EXPECT_EQ(f.playlistWindow().SelectedListRow(), expected);
    }
}

// Four tracks are listed, so from row 3 CIRCLE wraps to 0, while from row 1 it goes to 2. The
// names become part of the test names, for which GoogleTest wants them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EndOfTrack,
                         ::testing::Values(EndCase{"circle_next", "CIRCLE", 1, 2},
                                           EndCase{"circle_wraps", "CIRCLE", 3, 0},
                                           EndCase{"random", "RANDOM", 3, 0},
                                           EndCase{"other_type_stops", "ONCE", 1, -1},
                                           EndCase{"lower_case_is_other", "circle", 1, -1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Playback, AnEndedTrackGoesOnPastMissingFiles)
{
    AddTracks({"a.mp3"});
    AddTrack(*f.player, QFile::encodeName(f.folder.path("gone1.mp3")));
    AddTrack(*f.player, QFile::encodeName(f.folder.path("gone2.mp3")));
    AddTracks({"b.mp3"});
    s().PlayType = "CIRCLE";
    PlayEntry(0);
    f.fakeEngines.Last->Position_ = f.fakeEngines.Script.Duration;
    // A single tick goes over both missing rows, from 0 to 3. Missing files are refused at once,
    // so they need no frame tick each as files that fail to render do.
    MediaTick(*f.player);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(s().CurrentIndex, 3);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("b.mp3")));
    EXPECT_EQ(f.fakeEngines.Created, 2) << "a missing file is not opened";
}

TEST_F(Playback, NextPassesOverMissingEntriesAndStopsWhenNothingElsePlays)
{
    AddTracks({"tone.mp3"});
    AddTrack(*f.player, QFile::encodeName(f.folder.path("missing1.mp3")));
    AddTrack(*f.player, QFile::encodeName(f.folder.path("missing2.mp3")));
    AddTracks({"other.mp3"});
    s().PlayType = "CIRCLE";
    PlayEntry(0);
    // The rows are tone 0, two missing ones, other 3: forward goes from 0 to 3, and back from 3 to
    // 0.
    StepForward(*f.player);
    EXPECT_EQ(s().CurrentIndex, 3);
    EXPECT_EQ(s().CurrentFile, QFile::encodeName(f.folder.path("other.mp3")));
    EXPECT_EQ(Playing(), s().CurrentFile) << "the name is what plays";
    StepBack(*f.player);
    EXPECT_EQ(s().CurrentIndex, 0) << "back passes over them too";

    // Only missing entries besides: a step from a playing track plays it again...
    ClearPlaylist(*f.player);
    AddTrack(*f.player, QFile::encodeName(f.folder.path("missing1.mp3")));
    AddTracks({"tone.mp3"});
    PlayEntry(1);
    // From row 1 the step wraps to the missing row 0 and comes round to row 1 again. The playing
    // track is itself a valid last choice, so the player does not stop.
    StepForward(*f.player);
    EXPECT_EQ(s().CurrentIndex, 1);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    // ...and with nothing playable at all the player stops and says why.
    ClearPlaylist(*f.player);
    AddTrack(*f.player, QFile::encodeName(f.folder.path("missing1.mp3")));
    AddTrack(*f.player, QFile::encodeName(f.folder.path("missing2.mp3")));
    // A step that finds nothing ends in a defined state: stopped, nothing loaded, and the reason
    // kept in PlayFailure for display.
    StepForward(*f.player);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    EXPECT_EQ(s().LastResult, 1);
    EXPECT_TRUE(s().PlayFailure.contains("file not found")) << s().PlayFailure.toStdString();
}

TEST_F(Playback, PlayTakesTheEntryChosenInTheListWhateverBecameOfTheLastOne)
{
    struct Case {
        const char *name;
        bool lastGone;      // the track played before was deleted since
        const char *chosen; // the entry clicked in the list
        bool plays;
    };
    const Case cases[] = {
        {"the last track gone, another chosen", true, "b.mp3", true},
        {"the last track there, a missing one chosen", false, "gone.mp3", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearPlaylist(*f.player);
        AddTracks({"a.mp3", "b.mp3"});
        AddTrack(*f.player, QFile::encodeName(f.folder.path("gone.mp3")));
        PlayEntry(0);
        StopPlayback(*f.player);
        // Deleted only after it has played and stopped, so the player still knows it as its last
        // track.
        if (c.lastGone) QFile::remove(f.folder.path("a.mp3"));
        const int created = f.fakeEngines.Created;
        // A click in the list moves the current entry, as the list window does.
        s().CurrentIndex = s().SelectedTrack = int(s().Tracks.indexOf(Path(c.chosen)));
        // Emptied so that the text found afterwards can only come from this play.
        s().PlayFailure.clear();
        PlayCurrent(*f.player);
        if (c.plays) {
            EXPECT_EQ(s().PlayState, PlaybackState::Playing);
            EXPECT_EQ(Playing(), Path(c.chosen));
            EXPECT_TRUE(s().PlayFailure.isEmpty()) << s().PlayFailure.toStdString();
        } else {
            EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
            EXPECT_EQ(f.fakeEngines.Created, created) << "a missing file is not opened";
            // The message names the file without its folder, followed by the reason that
            // NotPlayableReason gives.
            EXPECT_EQ(s().PlayFailure, QString::fromLatin1(c.chosen) + ": file not found");
        }
    }
}

// Stop keeps the media loaded, so after the list is cleared there is still an engine but no entry
// for the current row. Both commands have to notice this and neither run, open nor throw.
TEST_F(Playback, PlayAfterTheListWasClearedDoesNothing)
{
    AddTracks({"a.mp3", "b.mp3"});
    PlayEntry(1);
    StopPlayback(*f.player);
    ClearPlaylist(*f.player);
    const int created = f.fakeEngines.Created;
    EXPECT_NO_THROW(PlayCurrent(*f.player));
    EXPECT_NO_THROW(PlayOrStop(*f.player));
    EXPECT_EQ(f.fakeEngines.Created, created);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
}

TEST_F(Playback, TheProgressBarReachesTheStartAndStopsShortOfTheEnd)
{
    AddTracks({"a.mp3", "b.mp3"});
    // Under CIRCLE a track that reached its end would move to row 1, so the check of the row after
    // the last seek can tell the difference.
    s().PlayType = "CIRCLE";
    PlayEntry(0);
    // Brings the 60 s length into the state. A seek turns a cell into a time by that length, and
    // without one it does nothing.
    MediaTick(*f.player);
    PausePlayback(*f.player);
    // A cell stands for its left edge, (cell - 1) * 60 / 50 seconds: cell 1 gives 0, cell 2 gives
    // 1.2 and cell 50 gives 58.8. That is why the start can be reached while the last cell stays
    // short of 60.
    const struct {
        int cell;
        double position;  // of a 60 s track
    } cases[] = {{1, 0}, {2, 1.2}, {26, 30}, {50, 58.8}};
    for (const auto &c : cases) {
        // The first seek finds the track paused and starts it; the later ones find it playing and
        // must leave it so.
        SeekToCell(*f.player, c.cell);
        EXPECT_DOUBLE_EQ(s().Position, c.position) << "cell " << c.cell;
        EXPECT_EQ(s().PlayState, PlaybackState::Playing) << "a seek also starts a paused track";
    }
    MediaTick(*f.player);
    EXPECT_EQ(s().CurrentIndex, 0) << "the last cell does not end the track";

    // Without a length (a live stream) a click does nothing.
    f.fakeEngines.Script.Duration = 0;
    MediaTick(*f.player);
    const QStringList before = f.fakeEngines.Log;
    SeekToCell(*f.player, 10);
    EXPECT_EQ(f.fakeEngines.Log, before);
}

TEST_F(Playback, StopRewindsHidesTheVideoAndKeepsTheMedia)
{
    AddTracks({"a.mp3"});
    script().HasPicture = true;
    PlayEntry(0);
    EXPECT_EQ(s().VideoAttachResult, 0);
    EXPECT_TRUE(f.videoWindow().isVisible());
    // Kept only to compare addresses; the state goes on owning the engine.
    MediaEngine *media = s().Graph.get();
    f.fakeEngines.Last->Position_ = 20;
    StopPlayback(*f.player);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    // The same engine is still there, so stopping an open track is a rewind and not a close. A
    // track that is still opening is treated differently: there a stop drops the engine.
    EXPECT_EQ(s().Graph.get(), media);
    EXPECT_EQ(f.fakeEngines.Last->Position(), 0);
    EXPECT_FALSE(f.videoWindow().isVisible());
}

TEST_F(Playback, AVideoShowsItsWindowOnlyWhenAsked)
{
    AddTracks({"a.avi"});
    script().HasPicture = true;
    s().AutoShowVideo = false;
    PlayEntry(0);
    // Attaching the picture and showing the window are separate: with AutoShowVideo off the
    // picture is still attached and fitted to the panel, ready for the window to be shown later.
    EXPECT_EQ(s().VideoAttachResult, 0);
    EXPECT_FALSE(f.videoWindow().isVisible());
    EXPECT_EQ(f.fakeEngines.Last->VideoRect.size(), f.videoWindow().videoPanel->size());
}

TEST_F(Playback, AnOpenOutsideTheListChangesNothing)
{
    AddTracks({"a.mp3"});
    PlayEntry(0);
    MediaEngine *media = s().Graph.get();
    // Row 5 of a list with one entry. PlayCurrent checks the row before it lets go of the loaded
    // media, so a bad row costs nothing.
    s().CurrentIndex = 5;
    s().PlayState = PlaybackState::Stopped;
    EXPECT_NO_THROW(PlayCurrent(*f.player)) << "nothing there to play: nothing happens";
    EXPECT_EQ(s().Graph.get(), media) << "the previous media stays";
}

struct StepCase {
    const char *name;
    int tracks;
    // The row the step counts from; it may lie beyond a list that has become shorter.
    int playing;
    bool forward;
    int expected;  // -1: nothing happens
};

class Steps : public Playback, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, ChooseTheNeighbourOfThePlayingTrack)
{
    const StepCase &c = GetParam();
    const char *names[] = {"0.mp3", "1.mp3", "2.mp3", "3.mp3", "4.mp3"};
    for (int i = 0; i < c.tracks; ++i) AddTrack(*f.player, Track(names[i]));
    // Set directly, without playing, so that no engine exists beforehand and the count of 0 below
    // is exact. CurrentIndex is held at 0 to show that steps count from PlayingIndex.
    s().PlayingIndex = c.playing;
    s().CurrentIndex = 0;
    if (c.forward) StepForward(*f.player);
    else StepBack(*f.player);
    // An empty list: the step returns without creating an engine or moving the row.
    if (c.expected < 0) {
        EXPECT_EQ(f.fakeEngines.Created, 0);
        EXPECT_EQ(s().CurrentIndex, 0);
        return;
    }
    EXPECT_EQ(s().CurrentIndex, c.expected);
    EXPECT_EQ(s().PlayingIndex, c.expected);
    EXPECT_EQ(s().CurrentFile, QFile::encodeName(f.folder.path(names[c.expected])));
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), c.expected);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
}

// With three tracks, forward from 2 wraps to 0 and back from 0 wraps to 2; a single track follows
// itself. Forward from row 4 of a list of two goes to the first entry, whereas a plain remainder,
// (4 + 1) % 2, would give row 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Steps,
    ::testing::Values(StepCase{"empty_forward", 0, 0, true, -1}, StepCase{"empty_back", 0, 0, false, -1},
                      StepCase{"first_forward", 3, 0, true, 1}, StepCase{"first_back_wraps", 3, 0, false, 2},
                      StepCase{"last_forward_wraps", 3, 2, true, 0}, StepCase{"middle_back", 3, 1, false, 0},
                      StepCase{"single_forward", 1, 0, true, 0}, StepCase{"single_back", 1, 0, false, 0},
                      StepCase{"shortened_forward", 2, 4, true, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Playback, AStepBackFromBeyondAShortenedListIsRefused)
{
    AddTracks({"a.mp3", "b.mp3"});
    s().PlayingIndex = 4;  // the track that played was further down a longer list
    s().CurrentIndex = 0;
    SelectCurrentTrack(*f.player);
    // Back from 4 is row 3, which a list of two does not have. Going back wraps only below row 0,
    // so this row is not corrected and reading it throws.
    EXPECT_THROW(StepBack(*f.player), IndexError);
    // The row has already moved when the exception comes, while the list's selection and the
    // engine have not: a caller that catches it finds CurrentIndex beyond the list.
    EXPECT_EQ(s().CurrentIndex, 3);
    EXPECT_EQ(f.playlistWindow().SelectedListRow(), 0) << "nothing else is selected";
    EXPECT_EQ(f.fakeEngines.Created, 0);
}

TEST_F(Playback, AStepWhilePausedWithNothingElseToOpenLeavesEverythingOnThePausedTrack)
{
    struct Case {
        const char *what;
        QByteArray refused;
        // Holds whether the step itself may start streams; the second entry is refused because of
        // this, not because the address is bad.
        Streams streams;
    };
    const Case cases[] = {
        {"a missing file", QFile::encodeName(f.folder.path("gone.mp3")), Streams::Accepted},
        {"a stream chosen from the video window", "http://radio.example/live", Streams::Refused},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClearPlaylist(*f.player);
        AddTracks({"a.mp3"});
        AddTrack(*f.player, c.refused);
        PlayEntry(0);
        PausePlayback(*f.player);
        const int created = f.fakeEngines.Created;
        // The step passes over the refused entry and comes round to the paused track. Unlike a
        // step from a playing track, which starts it afresh, this one must leave the pause and the
        // position alone.
        StepForward(*f.player, c.streams);
        EXPECT_EQ(s().PlayState, PlaybackState::Paused);
        EXPECT_EQ(f.fakeEngines.Created, created);
        EXPECT_EQ(s().CurrentFile, QFile::encodeName(f.folder.path("a.mp3")));
        // Row, name and selection have to return together. If one stayed on the refused entry, the
        // next play would show or open something other than the paused track.
        EXPECT_EQ(s().CurrentIndex, 0);
        EXPECT_EQ(f.playlistWindow().SelectedListRow(), 0);
        // The next play resumes the paused track under its own name.
        PlayCurrent(*f.player);
        EXPECT_EQ(s().PlayState, PlaybackState::Playing);
        EXPECT_EQ(f.fakeEngines.Created, created);
        EXPECT_EQ(s().CurrentFile, QFile::encodeName(f.folder.path("a.mp3")));
    }
}

TEST_F(Playback, ATrackWhoseNameIsNotUtf8Plays)
{
    // The bytes E4 and FF do not form valid UTF-8 here. The path has to stay a byte array all the
    // way to the engine, since a detour through QString would replace them and name another file.
    const QByteArray path = QFile::encodeName(f.folder.dir()) + "m\xE4nner-\xFF.wav";
    // Qt cannot name this file; make it with the bytes themselves.
    FILE *raw = std::fopen(path.constData(), "w");
    ASSERT_NE(raw, nullptr);
    std::fclose(raw);
    AddTrack(*f.player, path);
    PlayEntry(0);
    EXPECT_EQ(Playing(), path);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
}

TEST_F(Playback, AStepWhilePausedPlaysTheChosenTrack)
{
    AddTracks({"a.mp3", "b.mp3"});
    PlayEntry(0);
    PausePlayback(*f.player);
    // The loaded track is paused, but a step must open its new choice; treating it as a resume
    // would run a.mp3 again.
    StepForward(*f.player);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("b.mp3")));
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
}

// Next counts from the playing track wherever the list's changes put it; in
// a list that replaced the one it came from, next is the new list's first.
TEST_F(Playback, NextAfterTheListChangesPlaysTheTrackAfterThePlayingOne)
{
    // Each case plays a row, changes the list, then steps. With b removed from a b c, next is c,
    // which now has b's old row; with a removed while c plays, c moves from row 2 to 1 and next
    // wraps to b. A kept row number that did not move with the list would give the wrong track.
    const struct {
        const char *what;
        std::initializer_list<const char *> tracks;
        int playing;
        std::function<void()> change;
        const char *next;
    } cases[] = {
        {"the playing track removed", {"a.mp3", "b.mp3", "c.mp3"}, 1,
         [this] { RemoveTrack(*f.player, 1); }, "c.mp3"},
        // c was last: next wraps to the first.
        {"a track above it removed", {"a.mp3", "b.mp3", "c.mp3"}, 2,
         [this] { RemoveTrack(*f.player, 0); }, "b.mp3"},
        {"a track below it removed", {"a.mp3", "b.mp3", "c.mp3"}, 0,
         [this] { RemoveTrack(*f.player, 1); }, "c.mp3"},
        {"sorted", {"c.mp3", "a.mp3", "b.mp3"}, 1, [this] { SortPlaylist(*f.player); }, "b.mp3"},
        // a went last: next wraps to the first.
        {"shuffled into c b d a", {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}, 0,
         [this] {
             // The seed whose draws give that order: checked below.
             s().Rng.seed(3);
             MixPlaylist(*f.player);
         },
         "c.mp3"},
        {"loaded", {"a.mp3", "b.mp3", "c.mp3"}, 0,
         [this] {
             // One path per line, each ended by CR and LF. Track also creates the two files, since
             // a step would pass over missing entries.
             f.folder.write("new.velmot", Track("x.mp3") + "\r\n" + Track("y.mp3") + "\r\n");
             // The answer must be waiting before the dialog is opened, because the fake dialog
             // replies from this list.
             f.dialogs.OpenAnswers.push_back(QStringList{f.folder.path("new.velmot")});
             LoadPlaylistDialog(*f.player);
         },
         "x.mp3"},
        {"cleared, then tracks added", {"a.mp3", "b.mp3", "c.mp3"}, 0,
         [this] {
             ClearPlaylist(*f.player);
             // The list is filled again with other tracks, but the playing one is not among them,
             // so next has no row to count from and takes the first.
             AddTracks({"x.mp3", "y.mp3"});
         },
         "x.mp3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ClearPlaylist(*f.player);
        AddTracks(c.tracks);
        s().PlayType = "CIRCLE";
        PlayEntry(c.playing);
        // Read before the change, so that the check below compares the engine's file with the one
        // that played then.
        const QByteArray playing = Playing();
        c.change();
        // Only the shuffle is checked for its order: c b d a puts the playing a last, so next is
        // c. If MixPlaylist came to draw differently, the test would stop here and point to the
        // seed, not to the step.
        if (QByteArray(c.what).startsWith("shuffled"))
            ASSERT_EQ(s().Tracks, (QList<QByteArray>{Path("c.mp3"), Path("b.mp3"), Path("d.mp3"), Path("a.mp3")}));
        EXPECT_EQ(s().PlayState, PlaybackState::Playing) << "changes of the list never stop the track that plays";
        EXPECT_EQ(Playing(), playing);
        StepForward(*f.player);
        EXPECT_EQ(Playing(), Path(c.next));
    }
}

TEST_F(Playback, StepsFromTheVideoWindowSkipStreams)
{
    AddTracks({"a.mp3"});
    AddTrack(*f.player, "http://radio.example/live");
    PlayEntry(0);
    StepForward(*f.player, Streams::Refused);
    EXPECT_EQ(s().CurrentIndex, 0) << "the stream is passed over, round to the first";
    // The stream is refused, so the step comes round to a and opens it a second time: two engines,
    // both for a.mp3.
    EXPECT_EQ(f.fakeEngines.Created, 2);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("a.mp3")));
    StepForward(*f.player);
    EXPECT_EQ(Playing(), "http://radio.example/live");
}

TEST_F(Playback, APendingStartPlaysOnceOnTheMediaTick)
{
    AddTracks({"a.mp3", "b.mp3"});
    s().CurrentIndex = 1;
    SelectCurrentTrack(*f.player);
    // Left empty to show that the start finds the file through the current row of the list and not
    // through a name set earlier.
    s().CurrentFile.clear();
    s().PendingStart = true;
    MediaTick(*f.player);
    EXPECT_FALSE(s().PendingStart);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("b.mp3")));
    // A second tick must not start the track again: the count stays at one engine.
    MediaTick(*f.player);
    EXPECT_EQ(f.fakeEngines.Created, 1);
}

TEST_F(Playback, APendingStartWaitsForTheEngineToLoadAndItsNewsPlaysTheTrackAtOnce)
{
    AddTracks({"a.mp3"});
    s().CurrentIndex = 0;
    SelectCurrentTrack(*f.player);
    f.fakeEngines.LoadsSlowly = true;
    s().PendingStart = true;
    MediaTick(*f.player);
    // Two ticks, to show that the request outlives more than one while the engine loads.
    MediaTick(*f.player);
    EXPECT_TRUE(s().PendingStart) << "the start waits for the engine";
    EXPECT_EQ(f.fakeEngines.Created, 0) << "no engine is made on the interface thread while one loads";
    EXPECT_GE(f.fakeEngines.Prepares, 1) << "the engine was asked to load";

    // The news that the engine is ready beats at once, and that beat is a
    // media tick although the last one was only now.
    f.player->Beat.Start();
    // This beat takes the media tick that is due by time. The next beat comes too soon for
    // another, so only the engine's news can make it one.
    f.player->Beat.Beat();
    ASSERT_TRUE(s().PendingStart);
    f.fakeEngines.FinishLoading();
    f.player->Beat.Beat();
    EXPECT_FALSE(s().PendingStart);
    EXPECT_EQ(Playing(), QFile::encodeName(f.folder.path("a.mp3")));
    EXPECT_EQ(f.fakeEngines.Created, 1);
    f.player->Beat.Stop();
}

// --- An open that takes its time (a stream connecting) ---

class Opening : public Playback {
protected:
    // Plays entry i of a, b, c while the open of `hanging` has no answer.
    void StartHanging(int i, std::initializer_list<const char *> hanging)
    {
        // The file is put on the waiting list before the play, so that its open is already without
        // an answer when PlayEntry returns.
        for (const char *n : hanging) script().Pending << QFile::encodeName(f.folder.path(n));
        PlayEntry(i);
    }
    // Lets every hanging open finish, then makes the frame tick that collects the outcome. Without
    // the tick the state would still say OpenPending.
    void Answer()
    {
        script().Pending.clear();
        FrameTick(*f.player);
    }
};

TEST_F(Opening, TheNameShowsAtOnceAndTheTrackPlaysWhenTheOpenEnds)
{
    AddTracks({"a.mp3", "b.mp3", "c.mp3"});
    PlayEntry(0);
    // Gives the state a's length, so that the zero times checked below show that opening b has
    // cleared them.
    MediaTick(*f.player);
    StartHanging(1, {"b.mp3"});
    EXPECT_TRUE(s().OpenPending);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped) << "a has stopped; nothing plays yet";
    EXPECT_EQ(Playing(), Path("b.mp3")) << "b opens";
    RefreshShownName(s());
    EXPECT_EQ(s().ShownNameText, "b.mp3");
    EXPECT_EQ(s().PositionDays + s().DurationDays, 0) << "the time reads 00:00:00/00:00:00";
    // While an open hangs nothing else reports its end, so the beat has to stay at the frame
    // interval; resting, as it may when nothing is left to do, would leave the track waiting.
    EXPECT_EQ(NextTickDueMs(*f.player), Heartbeat::FrameTickMs) << "the heartbeat looks for the outcome";
    const MprisView view = ViewOf(s());
    // PlayState says Stopped while the desktop is told Playing: the view takes OpenPending into
    // account, so code that reads PlayState alone sees something else than the user does.
    EXPECT_EQ(view.Status, PlaybackState::Playing) << "to the desktop as in the main window";
    EXPECT_EQ(view.Duration, 0) << "no length of a track not yet open";

    // Ticks while it has no answer change nothing.
    FrameTick(*f.player);
    MediaTick(*f.player);
    EXPECT_TRUE(s().OpenPending);
    EXPECT_EQ(f.fakeEngines.Log.count("Run"), 1) << "only a ran";

    Answer();
    EXPECT_FALSE(s().OpenPending);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(s().PlayingIndex, 1);
    EXPECT_EQ(s().LastResult, 0);
    EXPECT_EQ(f.fakeEngines.Log.count("Run"), 2);
}

TEST_F(Opening, EveryCommandActsAtOnceWhileATrackOpens)
{
    struct Case {
        const char *name;
        std::function<void(Player &)> command;
        // False for commands that end the hanging open, true for those that have no effect on it.
        bool stillOpening;
        const char *opening;  // what is opening or playing afterwards
    };
    const Case cases[] = {
        {"stop", StopPlayback, false, "b.mp3"},
        {"the play button", PlayOrStop, false, "b.mp3"},
        {"next goes past the track that opens", [](Player &p) { StepForward(p); }, false, "c.mp3"},
        {"previous", [](Player &p) { StepBack(p); }, false, "a.mp3"},
        {"another choice", [](Player &p) { PlayTrackFromStart(p, 2); }, false, "c.mp3"},
        {"pause: nothing plays to pause", PausePlayback, true, "b.mp3"},
        {"a click on the bar: no length yet", [](Player &p) { SeekToCell(p, 25); }, true, "b.mp3"},
    };
    AddTracks({"a.mp3", "b.mp3", "c.mp3"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ends whatever the case before left playing, so that each begins with only b opening.
        StopPlayback(*f.player);
        StartHanging(1, {"b.mp3"});
        ASSERT_TRUE(s().OpenPending);
        f.fakeEngines.Log.clear();
        // Only b hangs: next and the direct choice reach c, previous reaches a, and these open at
        // once. That is why OpenPending is false after them although b never answered.
        c.command(*f.player);
        EXPECT_EQ(s().OpenPending, c.stillOpening);
        EXPECT_FALSE(f.fakeEngines.Log.contains("Pause")) << f.fakeEngines.Log.join(", ").toStdString();
        EXPECT_FALSE(f.fakeEngines.Log.contains(QStringLiteral("SetPosition 0.5"))) << "nothing seeks";
        EXPECT_EQ(s().CurrentFile, Path(c.opening));
        // The answer that comes after a cancel reaches nothing.
        Answer();
        // A stop during an open drops the engine, so the late answer finds no Graph and cannot
        // start b after the user has stopped it.
        if (QByteArrayView(c.name) == "stop" || QByteArrayView(c.name) == "the play button") {
            EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
            EXPECT_EQ(s().Graph, nullptr);
        } else {
            EXPECT_EQ(s().PlayState, PlaybackState::Playing);
            EXPECT_EQ(Playing(), Path(c.opening));
        }
    }
}

TEST_F(Opening, AnOpenThatFailsLaterIsToldAndPassedOver)
{
    AddTracks({"a.mp3", "b.mp3"});
    script().Pending << Path("a.mp3");
    // Both are set for a.mp3: while it is pending the open has no outcome, and once released it
    // ends with this failure.
    script().RenderResults[Path("a.mp3")] = -13;
    PlayEntry(0);
    ASSERT_TRUE(s().OpenPending);
    script().Pending.clear();
    // This tick both learns of the failure and opens b. When the render fails inside PlayEntry,
    // the failure is known at once and the tick after it only has the second half to do.
    FrameTick(*f.player);
    EXPECT_EQ(Playing(), Path("b.mp3")) << "the same tick goes on with the next";
    EXPECT_EQ(f.fakeEngines.Log.filter("Render").join(", "), "Render " + f.folder.path("a.mp3") + ", Render " + f.folder.path("b.mp3"));
    EXPECT_TRUE(s().PlayFailure.isEmpty()) << "something plays: the failure is no longer shown";
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    RefreshShownName(s());
    EXPECT_EQ(s().ShownNameText, "b.mp3") << "what plays, not the failure";
}

TEST_F(Opening, ALiveStreamCountsUpWithADarkBarAndCannotBeSeeked)
{
    AddTrack(*f.player, "http://radio.example/live");
    script().Live = true;
    PlayEntry(0);
    ASSERT_EQ(s().PlayState, PlaybackState::Playing);
    f.fakeEngines.Last->Position_ = 75;
    MediaTick(*f.player);
    EXPECT_TRUE(s().Live);
    EXPECT_EQ(s().Duration, 0);
    EXPECT_EQ(s().Position, 75);
    // With a length of 0 there is nothing to measure against, so the bar stays empty while the
    // time goes on counting.
    EXPECT_EQ(s().Progress, 0);
    EXPECT_DOUBLE_EQ(s().PositionDays, 75.0 / 86400);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing) << "no length is no end";
    f.fakeEngines.Log.clear();
    SeekToCell(*f.player, 1);
    SeekToCell(*f.player, 50);
    // Seeking by time goes past the conversion from cells, so it needs its own refusal for a live
    // stream.
    SeekToPosition(*f.player, 10);
    EXPECT_EQ(f.fakeEngines.Log, QStringList{}) << "the connection is kept";
    // While the time runs, the heartbeat wakes for the next second, not every frame.
    FrameTick(*f.player);
    const int due = NextTickDueMs(*f.player);
    // Only the seconds of the shown time change here, so the wait is longer than one frame but
    // never longer than the second it must not miss.
    EXPECT_GT(due, Heartbeat::FrameTickMs);
    EXPECT_LE(due, 1000);

    // The station ends the stream: the list goes on as at a track's end.
    AddTracks({"after.mp3"});
    f.fakeEngines.Last->LiveEnded = true;
    // The engine for the next entry reads the same script, so Live goes off before after.mp3 is
    // opened, or that file would count as a stream too.
    script().Live = false;
    MediaTick(*f.player);
    EXPECT_EQ(Playing(), Path("after.mp3"));
}

TEST_F(Opening, AStationsTitleIsTheNameShownAndTheMprisTitle)
{
    AddTrack(*f.player, "http://radio.example/live");
    script().Live = true;
    script().StreamTitle = "Song 1 by Band";
    PlayEntry(0);
    // The media tick fetches the title from the engine, and RefreshShownName then puts it in the
    // name's place; both are needed before the check.
    MediaTick(*f.player);
    RefreshShownName(s());
    EXPECT_EQ(s().ShownNameText, "Song 1 by Band");
    EXPECT_EQ(ViewOf(s()).Title, "Song 1 by Band");

    // A new song: the name starts again from its first character.
    s().ScrollPos = 7;
    script().StreamTitle = "Song 2 by Band";
    MediaTick(*f.player);
    RefreshShownName(s());
    EXPECT_EQ(s().ShownNameText, "Song 2 by Band");
    EXPECT_EQ(s().ScrollPos, 1);
    EXPECT_EQ(s().Tracks, QList<QByteArray>{"http://radio.example/live"}) << "the address stays in the list";

    // Stopped, the title is no longer what plays.
    StopPlayback(*f.player);
    RefreshShownName(s());
    // The title gives way to the entry's own name, the part of the address after the last slash.
    EXPECT_EQ(s().ShownNameText, "live");
    EXPECT_EQ(ViewOf(s()).Title, "");
}

// --- The next track, held by the engine to join without a gap ---

class Queueing : public Playback {
protected:
    // Valid only after an open, and then for the newest engine. It is called afresh each time
    // because a step may replace the engine, and a kept reference would go on meaning the old one.
    FakeMediaEngine &engine() { return *f.fakeEngines.Last; }
};

TEST_F(Queueing, TheEngineHoldsTheTrackTheEndWouldChoose)
{
    struct Case {
        const char *name;
        QByteArray playType;
        QByteArray first;  // an entry before a and b, played first; empty for none
        const char *queued;  // empty: nothing is queued
    };
    const Case cases[] = {
        {"circle: the next", PlayTypeCircle, "", "b.mp3"},
        {"a stream plays with a gap", PlayTypeCircle, "http://radio.example/a", ""},
        {"a play type that stops there", "STOP", "", ""},
        {"a picture changes as before", PlayTypeCircle, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Begins each case with an empty list and nothing playing, so that a track queued by the
        // case before cannot be taken for this one's.
        ReplaceTracks(*f.player, {});
        s().PlayState = PlaybackState::Stopped;
        script() = FakeMediaScript{};
        // The case is recognised by the start of its name, so giving it another name would also
        // take its picture away.
        script().HasPicture = QByteArrayView(c.name).startsWith("a picture");
        const bool streamFirst = !c.first.isEmpty();
        if (streamFirst) AddTrack(*f.player, c.first);
        AddTracks({"a.mp3", "b.mp3"});
        s().PlayType = c.playType;
        PlayEntry(0);
        // The queue is filled by the media tick, not by the open, so before it the engine would
        // hold nothing in any case.
        MediaTick(*f.player);
        // With the stream in row 0, a.mp3 follows it and could be opened, yet it is not queued:
        // what is playing decides this, not only what comes next.
        EXPECT_EQ(engine().Queued, *c.queued ? Path(c.queued) : QByteArray());
        if (streamFirst) EXPECT_EQ(Playing(), "http://radio.example/a") << "the stream is what plays";
    }
}

TEST_F(Queueing, WhatTheChoiceWasMadeFromChangesAndTheQueuedTrackWithIt)
{
    AddTracks({"a.mp3", "b.mp3", "c.mp3"});
    s().PlayType = PlayTypeCircle;
    PlayEntry(0);
    MediaTick(*f.player);
    ASSERT_EQ(engine().Queued, Path("b.mp3"));
    MediaTick(*f.player);
    EXPECT_EQ(f.fakeEngines.Log.filter("Queue").size(), 1) << "queued once while nothing changes";

    // A row deleted before it: the following entry is c now... at index 1.
    RemoveTrack(*f.player, 1);
    MediaTick(*f.player);
    EXPECT_EQ(engine().Queued, Path("c.mp3"));
    // Another play type: chosen again, by its rules.
    s().PlayType = "STOP";
    MediaTick(*f.player);
    EXPECT_EQ(engine().Queued, QByteArray()) << "cleared: nothing follows";
    // A missing file is left to the end of the track, which passes over it.
    s().PlayType = PlayTypeCircle;
    QFile::remove(f.folder.path("c.mp3"));
    // The engine is given nothing rather than the entry after the missing one, so the passing over
    // stays in one place, at the end of the track.
    MediaTick(*f.player);
    EXPECT_EQ(engine().Queued, QByteArray());
    // The user's next opens anew: the queue went with the engine.
    StepForward(*f.player);
    EXPECT_EQ(f.fakeEngines.Created, 2);
}

TEST_F(Queueing, ASortedListQueuesTheTrackAfterThePlayingOneInItsNewOrder)
{
    AddTracks({"b.mp3", "c.mp3", "a.mp3"});
    s().PlayType = PlayTypeCircle;
    PlayEntry(0);
    MediaTick(*f.player);
    ASSERT_EQ(engine().Queued, Path("c.mp3"));
    SortPlaylist(*f.player);  // a b c: b plays at row 1
    MediaTick(*f.player);
    // b moves from row 0 to 1 and c from 1 to 2, but c still follows b, so the queued file stays
    // the same.
    EXPECT_EQ(engine().Queued, Path("c.mp3"));
    MixPlaylist(*f.player);
    MediaTick(*f.player);
    const qsizetype playing = s().Tracks.indexOf(Path("b.mp3"));
    // The shuffle is not seeded, so the expected file is worked out from the new order: the row
    // after b, with 2 wrapping to 0.
    EXPECT_EQ(engine().Queued, s().Tracks[(playing + 1) % 3]);
}

TEST_F(Queueing, WhenTheEngineMovesOnTheStateMovesAsAtTheEndOfATrack)
{
    AddTracks({"a.mp3", "b.mp3"});
    s().PlayType = PlayTypeCircle;
    PlayEntry(0);
    engine().Position_ = 59;
    MediaTick(*f.player);
    ASSERT_EQ(engine().Queued, Path("b.mp3"));
    // The engine goes over to b by itself, and the player's state still says a until the next
    // media tick notices.
    engine().MoveOn();
    // Cleared so that a Run found below could only come from the tick, which has to follow the
    // engine and not start it again.
    f.fakeEngines.Log.clear();
    MediaTick(*f.player);
    EXPECT_EQ(s().CurrentIndex, 1);
    EXPECT_EQ(s().PlayingIndex, 1);
    EXPECT_EQ(s().SelectedTrack, 1) << "the list's selection follows";
    EXPECT_EQ(s().CurrentFile, Path("b.mp3"));
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(s().Position, 0) << "the time starts again";
    EXPECT_EQ(f.fakeEngines.Created, 1) << "the same engine plays on: nothing was opened";
    EXPECT_FALSE(f.fakeEngines.Log.contains("Run"));
    EXPECT_EQ(engine().Queued, Path("a.mp3")) << "and the one after it is queued: the list goes round";

    // A queued track that fails is passed over as a failed open is.
    engine().MoveOn(-13);
    MediaTick(*f.player);
    EXPECT_TRUE(s().OpenFailed);
    EXPECT_EQ(s().CurrentIndex, 0);
    FrameTick(*f.player);
    EXPECT_EQ(f.fakeEngines.Created, 2) << "the next is opened anew";
}

}  // namespace
