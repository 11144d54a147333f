/*
 * Takes the player from its start to its shutdown and checks what the settings decide, when the
 * heartbeat beats or sleeps, and what is saved at the end. Many tests write config.ini into the
 * fixture's folder before start(), because the start reads it, and then call FrameTick or
 * Beat.Beat() by hand, so the result does not hang on the timers. A normal run ends with stop();
 * tests of a failed start or of a closed window call Shutdown() and then read the files again. The
 * last tests need no running player: they check the folder lookup, the seeded random numbers and
 * the hit test.
 */
#include "app/ErrorReport.h"
#include "platform/Errors.h"
#include "playback/Navigation.h"
#include "PlayerFixture.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <cstdlib>
#include <vector>

namespace {

TEST(Startup, WindowsComeUpWhereAndHowTheSettingsSay)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    MainWindow &main = f.mainWindow();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.size(), QSize(530, 139));
    // Equal limits leave the window a single possible size.
    EXPECT_EQ(main.minimumSize(), main.maximumSize()) << "the main window cannot be resized";
    EXPECT_FALSE(main.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(main.pos(), QPoint(100, 100));
    EXPECT_EQ(main.windowTitle(), "velmot");
    EXPECT_TRUE(f.player->Beat.Running());

    PlaylistWindow &play = f.playlistWindow();
    // The playlist and video windows exist from the start but stay hidden, so their titles and
    // actions can be checked before they are ever shown.
    EXPECT_FALSE(play.isVisible());
    EXPECT_EQ(play.pos(), QPoint(95, 290));
    EXPECT_EQ(play.size(), QSize(530, 320));
    EXPECT_EQ(play.windowTitle(), f.state().Texts[16]);
    EXPECT_EQ(play.addTracksAction->text(), "Add tracks");
    EXPECT_EQ(play.mainWindowAction->text(), "velmot");
    EXPECT_EQ(play.optionsMenu->title(), f.state().Texts[32]);
    EXPECT_EQ(play.backgroundColorAction->text(), f.state().Texts[34]);

    VideoWindow &video = f.videoWindow();
    EXPECT_FALSE(video.isVisible());
    EXPECT_EQ(video.pos(), QPoint(0, 0));
    EXPECT_EQ(video.size(), QSize(640, 480));
    EXPECT_EQ(video.windowTitle(), f.state().Texts[17]);
    EXPECT_EQ(video.pauseAction->text(), f.state().Texts[24]);
    EXPECT_EQ(video.fullScreenAction->text(), f.state().Texts[25]);
    f.stop();
}

// One pair of saved values and what the first frame tick makes of them. The main window is hidden
// only for 0 together with a playlist setting of 1; the playlist is shown only for 1.
struct VisibilityCase {
    const char *name;
    int mainSetting;        // MAIN_WINDOW_VISIBLE
    int playlistSetting;    // PLAYLIST_VISIBLE
    bool mainShownAfterTick;
    bool playlistShown;
};

class StartupVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(StartupVisibility, TheFirstFrameTickAppliesTheSavedVisibility)
{
    const VisibilityCase &c = GetParam();
    PlayerFixture f;
    f.folder.write("config.ini", QStringLiteral("[START]\nMAIN_WINDOW_VISIBLE=%1\nPLAYLIST_VISIBLE=%2\n")
                                     .arg(c.mainSetting)
                                     .arg(c.playlistSetting)
                                     .toUtf8());
    ASSERT_TRUE(f.start());
    // The start shows the main window even when the setting is 0; hiding it is left to the first
    // tick.
    EXPECT_TRUE(f.mainWindow().isVisible()) << "shown when the loop starts";
    FrameTick(*f.player);
    EXPECT_EQ(f.mainWindow().isVisible(), c.mainShownAfterTick);
    EXPECT_EQ(f.playlistWindow().isVisible(), c.playlistShown);
    EXPECT_TRUE(f.state().StartupApplied);

    // Only the first tick acts.
    f.mainWindow().setVisible(!c.mainShownAfterTick);
    // The visibility was just turned round by hand, so a tick that applied the settings again
    // would turn it back.
    FrameTick(*f.player);
    EXPECT_EQ(f.mainWindow().isVisible(), !c.mainShownAfterTick);
    f.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupVisibility,
    ::testing::Values(VisibilityCase{"hidden_beside_the_playlist", 0, 1, false, true},
                      VisibilityCase{"never_hide_the_last_window", 0, 0, true, false},
                      VisibilityCase{"never_hide_the_last_window_2", 0, 2, true, false},
                      VisibilityCase{"shown", 1, 0, true, false},
                      VisibilityCase{"other_values_leave_it_shown", 2, 1, true, true},
                      VisibilityCase{"negative_leaves_it_shown", -1, 0, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Startup, AHiddenMainWindowIsShownAgainByItsFirstTickWhenWanted)
{
    // A folder scan during the playlist's creation can tick before the window is shown.
    PlayerFixture f;
    f.folder.write("config.ini", "[START]\nMAIN_WINDOW_VISIBLE=1\n");
    ASSERT_TRUE(f.start());
    // Puts the window into the state of a tick that comes early. With the setting at 1 the step
    // has to show the window itself, not merely leave it as it is.
    f.mainWindow().hide();
    FrameTick(*f.player);
    EXPECT_TRUE(f.mainWindow().isVisible());
    f.stop();
}

TEST(Startup, AMissingLanguageFileEndsTheStartAndWritesNothing)
{
    PlayerFixture f;
    // Number 7 asks for res/lang7.txt, which the folder does not have. The text is kept in a
    // variable so that the file can be compared byte for byte at the end.
    const QByteArray settings = "[OPTIONS]\nLANGUAGE=7\n";
    f.folder.write("config.ini", settings);
    f.folder.write("playlist.velmot", "/a.mp3\r\n");
    EXPECT_FALSE(f.start());
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains(f.folder.path("res/lang7.txt")))
        << f.boxes.Errors[0].toStdString();
    EXPECT_FALSE(f.player->playlistWindow) << "no further window is made";
    // Both files must come through this call unchanged, as the failed start has no complete state
    // that could replace them.
    f.player->Shutdown();
    EXPECT_EQ(f.folder.read("config.ini"), settings);
    EXPECT_EQ(f.folder.read("playlist.velmot"), "/a.mp3\r\n");
}

TEST(Startup, ClosingThePlaylistWindowOnlyHidesItWhileTheMainWindowShows)
{
    PlayerFixture f;
    f.folder.write("config.ini", "[START]\nPLAYLIST_VISIBLE=1\nMAIN_WINDOW_VISIBLE=1\n");
    ASSERT_TRUE(f.start());
    f.playlistWindow().close();
    EXPECT_FALSE(f.playlistWindow().isVisible());
    EXPECT_FALSE(f.mainWindow().IsClosed());
    // Hiding the window does not end the program, so the list has not been saved yet.
    EXPECT_FALSE(f.folder.exists("playlist.velmot"));
    f.stop();
    // The setting was 1 at the start; the close is remembered and written as 0 when the player
    // stops.
    EXPECT_TRUE(f.folder.read("config.ini").contains("PLAYLIST_VISIBLE=0\n"));
}

TEST(Startup, ClosingThePlaylistWindowWithTheMainWindowHiddenEndsTheProgram)
{
    PlayerFixture f;
    f.folder.write("config.ini", "[START]\nPLAYLIST_VISIBLE=1\nMAIN_WINDOW_VISIBLE=0\n");
    ASSERT_TRUE(f.start());
    // Needed before the close: the start shows the main window, and this tick hides it. With it
    // still visible, the close would only hide the playlist.
    FrameTick(*f.player);
    ASSERT_FALSE(f.mainWindow().isVisible());
    AddTrack(*f.player, "/music/b.mp3");
    f.playlistWindow().close();
    EXPECT_TRUE(f.mainWindow().IsClosed());
    EXPECT_FALSE(f.playlistWindow().isVisible());
    // The list is already on disk after the close, before Shutdown is called.
    EXPECT_EQ(f.folder.read("playlist.velmot"), "/music/b.mp3\r\n");
    f.player->Shutdown();
    const QByteArray file = f.folder.read("config.ini");
    // The playlist counts as visible although the close has just hidden it. Had both values been
    // saved as 0, the next start would show the main window instead.
    EXPECT_TRUE(file.contains("PLAYLIST_VISIBLE=1\n")) << file.toStdString();
    EXPECT_TRUE(file.contains("MAIN_WINDOW_VISIBLE=0\n")) << file.toStdString();
}

TEST(Startup, TheCloseRunsOnce)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    f.mainWindow().close();
    // Added between the two requests, so a close that ran twice would write this track into the
    // saved list.
    AddTrack(*f.player, "/late.mp3");
    f.mainWindow().close();  // a second request changes nothing
    EXPECT_EQ(f.folder.read("playlist.velmot"), QByteArray());
    f.player->Shutdown();
}

TEST(Heartbeat, TheFirstBeatIsAMediaTickAndTheNextOnlyATenthOfASecondLater)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    // A folder scan keeps the heartbeat beating every frame period.
    f.state().ScanDepth = 1;
    int mediaTicks = 0;
    // Called after a media tick, so the counter tells media ticks from beats that were only frame
    // ticks.
    f.player->AfterMediaTick = [&] { ++mediaTicks; };
    f.player->Beat.Beat();
    EXPECT_EQ(mediaTicks, 1);
    // The heartbeat has to be awake here: after a sleep the next beat would be a media tick
    // however early it came.
    ASSERT_FALSE(f.player->Beat.Asleep());
    f.player->Beat.Beat();  // at once: a frame tick only
    EXPECT_EQ(mediaTicks, 1);
    // Blocks without running the event loop, so the heartbeat's own timer cannot beat in between
    // and add to the count.
    QTest::qSleep(Heartbeat::MediaTickMs);
    f.player->Beat.Beat();
    EXPECT_EQ(mediaTicks, 2);

    // Asleep, the next beat is a media tick whenever it comes; and so is a
    // beat after a wait planned longer than a frame period (the sleep timer's).
    f.state().ScanDepth = 0;
    // With the scan over, this beat finds nothing due and goes to sleep. It comes too early for a
    // media tick, so the count stays at 2.
    f.player->Beat.Beat();
    ASSERT_TRUE(f.player->Beat.Asleep());
    f.state().SleepActive = true;
    f.state().SleepSeconds = 600;
    // The third media tick, because the heartbeat was asleep. The running sleep timer now keeps it
    // awake with a longer wait, which makes the beat after it the fourth.
    f.player->Beat.Beat();
    EXPECT_EQ(mediaTicks, 3);
    ASSERT_FALSE(f.player->Beat.Asleep());
    f.player->Beat.Beat();
    EXPECT_EQ(mediaTicks, 4);
    f.stop();
}

TEST(Heartbeat, SleepsWhileNothingCanChangeAndAnInputEventWakesIt)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    // Nothing is playing or moving, so one beat is enough to send it to sleep.
    f.player->Beat.Beat();
    ASSERT_TRUE(f.player->Beat.Asleep()) << "stopped, nothing loaded";
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.mainWindow(), &move);
    EXPECT_FALSE(f.player->Beat.Asleep()) << "the pointer wakes it";
    // Set before the beat but delivered only by processEvents below, so the heartbeat is asleep
    // when the event arrives. The timer does nothing itself; its event alone has to wake the
    // player.
    QTimer::singleShot(0, &f.mainWindow(), [] {});
    f.player->Beat.Beat();
    ASSERT_TRUE(f.player->Beat.Asleep());
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.player->Beat.Asleep()) << "another timer's event wakes it";
    f.stop();
    EXPECT_FALSE(f.player->Beat.Running());
}

// One state of the player and the range in which the next tick must fall. A range is used because
// the due time may be rounded to a frame period or depend on the clock.
struct DueCase {
    const char *name;
    std::function<void(PlayerFixture &)> set;
    int least, most;  // the due time in ms; -1, -1 for a sleep
};

class TickDue : public ::testing::TestWithParam<DueCase> {};

// Brings the player to rest, lets the case change one thing and asks when the next tick is due. No
// beat runs between the change and the question.
TEST_P(TickDue, FollowsWhatCanChange)
{
    const DueCase &c = GetParam();
    PlayerFixture f;
    f.startStill();
    FrameTick(*f.player);  // the start's own step is done
    c.set(f);
    const int due = NextTickDueMs(*f.player);
    // A negative bound stands for a sleep, which has to be exactly -1 and not just a small number.
    if (c.least < 0) {
        EXPECT_EQ(due, -1);
    } else {
        EXPECT_GE(due, c.least);
        EXPECT_LE(due, c.most);
    }
    f.stop();
}

// A playing track of `duration` s at `position` s, as the media tick leaves it.
void Playing(PlayerFixture &f, double position, double duration)
{
    PlayerState &s = f.state();
    // Set before the track starts, so the fake engine has the length when it plays.
    f.fakeEngines.Script.Duration = duration;
    f.folder.write("a.mp3", "tone");
    AddTrack(*f.player, f.folder.path("a.mp3").toUtf8());
    // The window has to be visible, because the seconds and the progress only call for ticks while
    // they can be seen. The hidden case turns it off again afterwards.
    f.player->ShowMainWindow(true);
    PlayTrackFromStart(*f.player, 0);
    // Checked before the position is overwritten. A failed ASSERT leaves this helper only, not the
    // test that called it.
    ASSERT_EQ(s.PlayState, PlaybackState::Playing);
    s.Position = position;
    s.Duration = duration;
}

// Sixty letters, too wide for the name's place, so the name has to scroll or be cut.
const std::string LongName = "/m/" + std::string(60, 'n') + ".mp3";

// A frame period is 30 ms. At 10.5 s the next full second is 500 ms away, with up to one period
// more allowed; at 10.9 s it is 100 ms away. At 99.95 s of 100 only 50 ms are left, yet the due
// time is 100. With the window hidden there is no second to show, and the wait grows to 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, TickDue,
    ::testing::Values(
        DueCase{"stopped_and_nothing_loaded", [](PlayerFixture &) {}, -1, -1},
        DueCase{"the_start_not_yet_applied", [](PlayerFixture &f) { f.state().StartupApplied = false; }, 30, 30},
        DueCase{"a_pending_start", [](PlayerFixture &f) { f.state().PendingStart = true; }, 30, 30},
        DueCase{"a_slide", [](PlayerFixture &f) { f.player->SlideTo(MainScreen::Menu, f.state().SkinBitmap, 0); }, 30, 30},
        DueCase{"a_scan", [](PlayerFixture &f) { f.state().ScanDepth = 1; }, 30, 30},
        DueCase{"a_hidden_pointer_is_looked_for", [](PlayerFixture &f) { f.state().CursorShown = false; }, 30, 30},
        DueCase{"the_sleep_timer", [](PlayerFixture &f) { f.state().SleepActive = true; }, 30, 1005},
        DueCase{"playing_mid_second", [](PlayerFixture &f) { Playing(f, 10.5, 100); }, 500, 530},
        DueCase{"playing_before_a_progress_cell", [](PlayerFixture &f) { Playing(f, 10.9, 100); }, 100, 130},
        DueCase{"playing_near_the_end", [](PlayerFixture &f) { Playing(f, 99.95, 100); }, 100, 100},
        DueCase{"playing_a_long_track_while_hidden",
                [](PlayerFixture &f) {
                    Playing(f, 10.5, 1000);
                    // Has to come after Playing, which shows the window.
                    f.player->ShowMainWindow(false);
                },
                1000, 1000},
        DueCase{"paused",
                [](PlayerFixture &f) {
                    Playing(f, 10.5, 100);
                    // The position stands still from here on, so neither the time nor the progress
                    // calls for a tick.
                    PausePlayback(*f.player);
                },
                -1, -1},
        DueCase{"a_long_name_scrolls",
                [](PlayerFixture &f) {
                    f.player->ShowMainWindow(true);
                    f.state().CurrentFile = QByteArray::fromStdString(LongName);
                    f.state().ScrollTicks = 20;
                    // Run by hand, as no tick comes between the new name and the question; the due
                    // time of four frame periods, 120 ms, follows from the state this leaves.
                    ScrollName(f.state());
                },
                4 * 30, 4 * 30},
        DueCase{"a_long_name_in_a_hidden_window",
                [](PlayerFixture &f) {
                    f.player->ShowMainWindow(false);
                    f.state().CurrentFile = QByteArray::fromStdString(LongName);
                    ScrollName(f.state());
                },
                -1, -1},
        DueCase{"a_long_name_that_is_cut",
                [](PlayerFixture &f) {
                    f.player->ShowMainWindow(true);
                    // With scrolling off a long name is cut and stands still, so it needs no ticks
                    // even in a visible window.
                    f.state().ScrollNames = false;
                    f.state().CurrentFile = QByteArray::fromStdString(LongName);
                    ScrollName(f.state());
                },
                -1, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Startup, EachFrameTickCountsForTheNameScroller)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    const int before = f.state().ScrollTicks;
    FrameTick(*f.player);
    FrameTick(*f.player);
    EXPECT_EQ(f.state().ScrollTicks, before + 2);
    // After a sleep of the heartbeat, the frame periods that passed count.
    FrameTick(*f.player, 5);
    // Two single ticks and one that stands for five periods: 2 + 5 = 7.
    EXPECT_EQ(f.state().ScrollTicks, before + 7);
    f.stop();
}

TEST(Startup, AnErrorEscapingAHandlerIsShownAndTheNextEventRuns)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    bool later = false;
    QTimer::singleShot(0, &f.mainWindow(), [] { throw FileError("Unable to write to /x/config.ini"); });
    QTimer::singleShot(0, &f.mainWindow(), [] { throw IndexError(4); });
    QTimer::singleShot(0, &f.mainWindow(), [&] { later = true; });
    // Delivers all three timers. The two errors have to be caught around each event, or the first
    // would leave this call and the third would not run.
    QCoreApplication::processEvents();
    // A dot is added only when the last character sorts after '.': the "i" of config.ini does and
    // gets one, while the closing bracket of "(4)" sorts before it and does not.
    EXPECT_EQ(f.boxes.Errors.join(" / ").toStdString(), "Unable to write to /x/config.ini. / List index out of bounds (4)");
    EXPECT_TRUE(later);
    EXPECT_EQ(ErrorBoxText("ends in a dot."), "ends in a dot.");
    EXPECT_EQ(ErrorBoxText("ends in a comma,"), "ends in a comma,") << "',' sorts before '.'";
    // An empty text has no last character to look at and must come back as it is.
    EXPECT_EQ(ErrorBoxText(""), "");
    f.stop();
}

TEST(Startup, APortableCopyKeepsEverythingBesideTheProgram)
{
    TestFolder portable;  // has res/
    const Locations here = LocateFolders(portable.dir());
    // With res/ beside the program, data and settings share its folder.
    EXPECT_EQ(here.DataDir, portable.dir());
    EXPECT_EQ(here.ConfigDir, portable.dir());

    // An installed copy: <prefix>/bin without res/ beside it.
    QTemporaryDir prefix, config;
    QDir().mkpath(prefix.path() + "/bin");
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // Points the settings at a temporary folder, so the lookup does not touch the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const Locations installed = LocateFolders(prefix.path() + "/bin");
    // Put back before the checks, so that even a failing one leaves no temporary path for later
    // tests.
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(installed.DataDir, prefix.path() + "/share/velmot/");
    EXPECT_EQ(installed.ConfigDir, config.path() + "/velmot/");
    // The test never makes this folder, so LocateFolders must have created it.
    EXPECT_TRUE(QDir(installed.ConfigDir).exists());
}

TEST(Startup, OneSeedGivesOneSequence)
{
    PlayerState a, b;
    a.Rng.seed(7);
    b.Rng.seed(7);
    std::array<int, 50> seen{};
    for (int i = 0; i < 50; ++i) {
        const int r = Random(a, 4);
        // Each call moves its generator on, so both states have to be asked equally often to stay
        // in step.
        EXPECT_EQ(r, Random(b, 4));
        ASSERT_GE(r, 0);
        // Has to stop the test, because r is used as an index just below.
        ASSERT_LT(r, 4);
        seen[r]++;
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 0) << "every index can be drawn: " << k;
}

TEST(Startup, InRectLeavesTheBorderLinesOutside)
{
    // The arguments are left, top, right, bottom and then the point. The play button covers
    // columns 171 to 206, but only 172 to 205 count as inside, and likewise rows 100 to 133.
    EXPECT_TRUE(InRect(171, 99, 206, 134, 172, 100));
    EXPECT_TRUE(InRect(171, 99, 206, 134, 205, 133));
    EXPECT_FALSE(InRect(171, 99, 206, 134, 171, 120));
    EXPECT_FALSE(InRect(171, 99, 206, 134, 206, 120));
    EXPECT_FALSE(InRect(171, 99, 206, 134, 180, 99));
    EXPECT_FALSE(InRect(171, 99, 206, 134, 180, 134));
}

}  // namespace
