// The video window on the scriptable engine: full screen and back, the
// screen-saver hold, the idle pointer, keys and menu. Runs on the (virtual)
// display, where windows really move.
#include "platform/Errors.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "PlayerFixture.h"
#include "video/IdleCursor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QTest>

namespace {

class Video : public ::testing::Test {
public:
    void SetUp() override
    {
        f.fakeEngines.Script.HasPicture = true;
        f.startStill();  // the test drives every tick
    }
    void TearDown() override
    {
        if (f.player) f.stop();
    }

    // Tracks that exist on disk (the fake engine does not read them).
    void AddTracks(std::initializer_list<const char *> names)
    {
        for (const char *n : names) {
            f.folder.write(n, "x");
            AddTrack(*f.player, QFile::encodeName(f.folder.path(n)));
        }
    }
    // Plays the first track; its picture shows the video window.
    void PlayFirst()
    {
        AddTracks({"a.avi", "b.avi"});
        s().CurrentIndex = 0;
        TakeCurrentFile(s());
        PlayCurrent(*f.player);
        ASSERT_EQ(s().PlayState, PlaybackState::Playing);
        ASSERT_TRUE(video().isVisible());
    }
    // Frame ticks as the frame timer gives them, the idle pointer first.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) FrameTick(*f.player);
    }
    // Ticks until the pointer is hidden; 0 when it is not within `limit`.
    int TicksUntilHidden(int limit)
    {
        for (int n = 1; n <= limit; ++n) {
            Ticks(1);
            if (PointerHidden()) return n;
        }
        return 0;
    }
    bool PointerHidden()
    {
        const bool window = video().cursor().shape() == Qt::BlankCursor;
        EXPECT_EQ(video().videoPanel->cursor().shape() == Qt::BlankCursor, window) << "window and picture agree";
        return window;
    }
    QRect ScreenRect() { return video().screen()->geometry(); }
    // The display answers a move in its own time: waits for it.
    static bool Settles(const std::function<bool()> &done) { return QTest::qWaitFor(done, 3000); }
    // Puts the window's client area at `client` and gives its outer bounds.
    QRect PlaceAt(const QRect &client)
    {
        video().setGeometry(client);
        EXPECT_TRUE(Settles([&] { return video().geometry() == client; })) << Shown(video().geometry());
        return video().frameGeometry();
    }
    static std::string Shown(const QRect &r)
    {
        return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }

    VideoWindow &video() { return f.videoWindow(); }
    PlayerState &s() { return f.state(); }
    FakeScreenSaver &saver() { return f.screenSaver; }

    PlayerFixture f;
};

// ---- Full screen

TEST_F(Video, FullScreenCoversTheScreenAndLeavingGivesBackTheExactBounds)
{
    PlayFirst();
    const QRect before = PlaceAt(QRect(120, 90, 400, 300));

    video().ToggleFullScreen(SaverSwitch::Unused);
    EXPECT_TRUE(s().FullScreen);
    EXPECT_TRUE(video().windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(Settles([&] { return video().geometry() == ScreenRect(); })) << Shown(video().geometry());
    EXPECT_EQ(QRect(s().SavedLeft, s().SavedTop, s().SavedWidth, s().SavedHeight), before);
    EXPECT_TRUE(Settles([&] { return f.fakeEngines.Last->VideoRect == QRect(QPoint(0, 0), ScreenRect().size()); }))
        << "the picture fills the screen: " << Shown(f.fakeEngines.Last->VideoRect);

    video().ToggleFullScreen(SaverSwitch::Unused);
    EXPECT_FALSE(s().FullScreen);
    EXPECT_FALSE(video().windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(Settles([&] { return video().frameGeometry() == before; })) << Shown(video().frameGeometry());
    EXPECT_TRUE(Settles([&] { return f.fakeEngines.Last->VideoRect == QRect(0, 0, 400, 300); }))
        << Shown(f.fakeEngines.Last->VideoRect);
}

// Counts the times a window was hidden.
struct HideCounter : QObject {
    int hides = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) ++hides;
        return false;
    }
};

// From one picture to the next the window stays up, never hidden and shown
// again: a Wayland compositor would place it anew and give it the keyboard.
// It goes once the track that follows has opened without a picture.
TEST_F(Video, TheWindowStaysUpFromOnePictureToTheNextAndGoesWithTheFirstTrackWithout)
{
    AddTracks({"a.avi", "b.avi", "c.mp3"});
    s().PlayType = "CIRCLE";
    s().CurrentIndex = 0;
    TakeCurrentFile(s());
    PlayCurrent(*f.player);
    ASSERT_TRUE(video().isVisible());
    HideCounter counter;
    video().installEventFilter(&counter);
    const auto endTrackOpening = [&](const char *next) {
        f.fakeEngines.Script.Pending = {QFile::encodeName(f.folder.path(next))};
        f.fakeEngines.Last->Position_ = f.fakeEngines.Script.Duration;
        MediaTick(*f.player);
        ASSERT_TRUE(s().OpenPending);
        Ticks(3);
        EXPECT_TRUE(video().isVisible()) << "the last picture stays while " << next << " opens";
        f.fakeEngines.Script.Pending.clear();
        Ticks(1);
        ASSERT_FALSE(s().OpenPending);
        EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    };

    endTrackOpening("b.avi");
    EXPECT_TRUE(video().isVisible());
    EXPECT_EQ(counter.hides, 0);

    f.fakeEngines.Script.HasPicture = false;
    endTrackOpening("c.mp3");
    EXPECT_FALSE(video().isVisible()) << "a track without a picture";
    EXPECT_EQ(counter.hides, 1);

    // The end of the list's last picture, when nothing follows: at once.
    f.fakeEngines.Script.HasPicture = true;
    PlayTrackFromStart(*f.player, 0);
    ASSERT_TRUE(video().isVisible());
    s().PlayType = "STOP";
    f.fakeEngines.Last->Position_ = f.fakeEngines.Script.Duration;
    MediaTick(*f.player);
    EXPECT_FALSE(video().isVisible());
}

// A picture that comes while a dialog waits for the user shows once the
// dialog is closed, not over it; stopped meanwhile, it does not show.
TEST_F(Video, APictureThatComesWhileADialogWaitsShowsOnceItIsClosed)
{
    AddTracks({"a.avi"});
    for (const bool stoppedMeanwhile : {false, true}) {
        SCOPED_TRACE(stoppedMeanwhile ? "stopped while the dialog waits" : "played on");
        StopPlayback(*f.player);
        ASSERT_FALSE(video().isVisible());
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        PlayTrackFromStart(*f.player, 0);
        ASSERT_EQ(s().PlayState, PlaybackState::Playing);
        EXPECT_FALSE(video().isVisible()) << "not over the dialog";
        if (stoppedMeanwhile) StopPlayback(*f.player);
        dialog.accept();
        EXPECT_EQ(Settles([&] { return video().isVisible(); }), !stoppedMeanwhile);
    }
}

TEST_F(Video, HidingKeepsFullScreenAndTheBoundsToComeBackTo)
{
    PlayFirst();
    const QRect before = PlaceAt(QRect(50, 60, 320, 240));
    video().ToggleFullScreen(SaverSwitch::Used);
    ASSERT_TRUE(Settles([&] { return video().geometry() == ScreenRect(); }));

    // The track ends: the window hides, full screen stays, the next picture comes up full screen.
    f.fakeEngines.Last->Position_ = f.fakeEngines.Script.Duration;
    MediaTick(*f.player);
    EXPECT_TRUE(s().FullScreen);
    ASSERT_TRUE(video().isVisible()) << "the next track shows its picture";
    EXPECT_TRUE(video().windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(Settles([&] { return video().geometry() == ScreenRect(); })) << Shown(video().geometry());

    video().hide();
    video().show();
    EXPECT_TRUE(Settles([&] { return video().geometry() == ScreenRect(); })) << Shown(video().geometry());
    video().ToggleFullScreen(SaverSwitch::Used);
    EXPECT_TRUE(Settles([&] { return video().frameGeometry() == before; })) << Shown(video().frameGeometry());
}

// ---- The screen-saver hold

TEST_F(Video, OnlyADoubleClickOrTheMenuHoldsTheScreenSaverOff)
{
    PlayFirst();
    video().KeyDown(Qt::Key_Return);
    EXPECT_TRUE(s().FullScreen);
    EXPECT_TRUE(saver().Log.isEmpty()) << "Enter leaves the screen saver alone";
    video().KeyDown(Qt::Key_Enter);
    EXPECT_FALSE(s().FullScreen);
    EXPECT_TRUE(saver().Log.isEmpty());
    video().KeyDown(Qt::Key_Escape);
    EXPECT_FALSE(s().FullScreen) << "Escape only leaves full screen";

    QTest::mouseDClick(video().videoPanel, Qt::LeftButton);
    EXPECT_TRUE(s().FullScreen);
    EXPECT_EQ(saver().Log, QStringList{"Inhibit velmot: Playing a video"});
    EXPECT_EQ(saver().Held.size(), 1);
    QTest::mouseDClick(video().videoPanel, Qt::LeftButton);
    EXPECT_FALSE(s().FullScreen);
    EXPECT_TRUE(saver().Held.isEmpty());

    video().fullScreenAction->trigger();
    EXPECT_TRUE(s().FullScreen);
    EXPECT_EQ(saver().Held.size(), 1) << "the menu item is the double-click";
    QTest::mouseDClick(video().videoPanel, Qt::RightButton);
    EXPECT_TRUE(s().FullScreen) << "only the left button's double-click";
}

// Every way out of a held full screen gives the hold back, and there is never more than one.
TEST_F(Video, TheHoldIsGivenBackOnEveryWayOut)
{
    struct Way {
        const char *name;
        std::function<void(Video &)> out;
        std::function<void(Video &)> back;  // how the picture comes back, if it can
    };
    const Way ways[] = {
        {"Enter", [](Video &t) { t.video().KeyDown(Qt::Key_Return); }, nullptr},
        {"Escape", [](Video &t) { t.video().KeyDown(Qt::Key_Escape); }, nullptr},
        {"double-click", [](Video &t) { t.video().PictureDoubleClicked(); }, nullptr},
        {"close box", [](Video &t) { t.video().close(); }, [](Video &t) { t.video().show(); }},
        {"stop", [](Video &t) { StopPlayback(*t.f.player); }, [](Video &t) { PlayCurrent(*t.f.player); }},
        {"minimised", [](Video &t) { t.video().setWindowState(t.video().windowState() | Qt::WindowMinimized); },
         [](Video &t) { t.video().setWindowState(t.video().windowState() & ~Qt::WindowMinimized); }},
    };
    PlayFirst();
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        if (!s().FullScreen) video().PictureDoubleClicked();
        ASSERT_EQ(saver().Held.size(), 1);
        way.out(*this);
        EXPECT_TRUE(saver().Held.isEmpty());
        EXPECT_FALSE(s().ScreenSaverHold);
        if (way.back) {
            way.back(*this);
            EXPECT_TRUE(video().isVisible());
            EXPECT_EQ(saver().Held.size(), 1) << "shown again full screen, held again";
        }
    }
    video().show();
    video().show();
    EXPECT_EQ(saver().Held.size(), 1) << "one hold at most";
    const int inhibits = int(saver().Log.count(QStringLiteral("Inhibit velmot: Playing a video")));
    EXPECT_EQ(int(saver().Log.size()) - inhibits, inhibits - 1) << "every hold but the last given back";

    // The program ends while full screen.
    f.stop();
    f.player.reset();
    EXPECT_TRUE(saver().Held.isEmpty());
}

TEST_F(Video, NoScreenSaverServiceChangesNothingElse)
{
    saver().Available = false;
    PlayFirst();
    video().PictureDoubleClicked();
    EXPECT_TRUE(s().FullScreen);
    EXPECT_TRUE(Settles([&] { return video().geometry() == ScreenRect(); }));
    EXPECT_FALSE(s().ScreenSaverHold);
    video().PictureDoubleClicked();
    EXPECT_FALSE(s().FullScreen);
    EXPECT_FALSE(saver().Log.join('\n').contains("UnInhibit")) << "nothing to give back";
    EXPECT_TRUE(f.boxes.Errors.isEmpty());
    EXPECT_TRUE(f.boxes.Messages.isEmpty());
}

// ---- The idle pointer

// A look at the pointer comes every 51st tick while it shows. A look that
// finds it where the last one did hides it; the same tick shows it again
// unless it also stands where it stood while last hidden.
TEST_F(Video, AStillPointerGoesAtTheLookThatFindsItWhereItStoodWhileLastHidden)
{
    PlayFirst();
    f.pointer.At = {300, 200};
    video().ToggleFullScreen(SaverSwitch::Unused);
    // Look 1 records it, look 2 hides it and shows it again at once (it was
    // never hidden here before), look 3 hides it for good.
    EXPECT_EQ(TicksUntilHidden(400), 3 * 51);
    EXPECT_FALSE(s().CursorShown);
    Ticks(200);
    EXPECT_TRUE(PointerHidden()) << "a still pointer stays hidden";

    // Moved: back on the first tick. Left still there: hidden at the second
    // look, which finds it where the show check last saw it.
    f.pointer.At = {301, 200};
    Ticks(1);
    EXPECT_FALSE(PointerHidden());
    EXPECT_TRUE(s().CursorShown);
    EXPECT_EQ(TicksUntilHidden(400), 2 * 51);

    // Moved and back to where it stood hidden, before the next look: the
    // look finds it moved, the one after hides it.
    f.pointer.At = {10, 10};
    Ticks(1);
    f.pointer.At = {301, 200};
    Ticks(5);
    EXPECT_FALSE(PointerHidden());
    EXPECT_EQ(TicksUntilHidden(400), 2 * 51 - 5);
}

// The pointer stands where the last look and the last hidden period saw it:
// through Enter the first look hides it; a double-click forgets the last
// look, so the pointer that just clicked stays a period longer.
TEST_F(Video, ADoubleClickForgetsTheLastLook)
{
    PlayFirst();
    f.pointer.At = {300, 200};
    for (SaverSwitch saver : {SaverSwitch::Unused, SaverSwitch::Used}) {
        s().IdleX = s().LastCursorX = 300;
        s().IdleY = s().LastCursorY = 200;
        s().IdleTicks = 0;
        video().ToggleFullScreen(saver);
        EXPECT_EQ(TicksUntilHidden(400), saver == SaverSwitch::Used ? 2 * 51 : 51);
        video().ToggleFullScreen(saver);
        Ticks(1);
        ASSERT_FALSE(PointerHidden());
    }
}

TEST_F(Video, TheHiddenPointerComesBackWhenThePictureGoes)
{
    struct Way {
        const char *name;
        std::function<void(Video &)> away;
    };
    const Way ways[] = {
        {"leaving full screen", [](Video &t) { t.video().ToggleFullScreen(SaverSwitch::Unused); }},
        {"hiding the window", [](Video &t) { t.video().hide(); }},
    };
    PlayFirst();
    f.pointer.At = {42, 42};
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        video().show();
        if (!s().FullScreen) video().ToggleFullScreen(SaverSwitch::Unused);
        Ticks(3 * 51);
        ASSERT_TRUE(PointerHidden());
        way.away(*this);
        Ticks(1);
        EXPECT_FALSE(PointerHidden());
        EXPECT_TRUE(s().CursorShown);
        Ticks(3 * 51);
        EXPECT_FALSE(PointerHidden()) << "nothing hides it away from a full-screen picture";
    }
}

TEST_F(Video, ThePointerIsNeverLookedAtOutsideFullScreen)
{
    PlayFirst();
    f.pointer.At = {1, 1};
    Ticks(5 * 51);
    EXPECT_FALSE(PointerHidden());
    EXPECT_EQ(s().IdleTicks, 0);
}

// ---- Keys and menu

TEST_F(Video, SpaceAndThePauseItemPauseFromAnyStateAndResumeAPausedOne)
{
    PlayFirst();
    struct Step {
        PlaybackState before, after;
        const char *engineCall;
    };
    const Step steps[] = {
        {PlaybackState::Playing, PlaybackState::Paused, "Pause"},
        {PlaybackState::Paused, PlaybackState::Playing, "Run"},
    };
    for (bool byMenu : {false, true}) {
        for (const Step &step : steps) {
            ASSERT_EQ(s().PlayState, step.before);
            f.fakeEngines.Log.clear();
            if (byMenu) video().pauseAction->trigger();
            else video().KeyDown(Qt::Key_Space);
            EXPECT_EQ(s().PlayState, step.after);
            EXPECT_EQ(f.fakeEngines.Log, QStringList{step.engineCall});
        }
    }
    // From a stop the media is paused at 0, and the next Space runs it from there.
    StopPlayback(*f.player);
    const int created = f.fakeEngines.Created;
    video().KeyDown(Qt::Key_Space);
    EXPECT_EQ(s().PlayState, PlaybackState::Paused);
    video().KeyDown(Qt::Key_Space);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.fakeEngines.Created, created) << "resumed, not opened again";
}

TEST_F(Video, TheMenuTicksPauseWhilePausedAndFullScreenWhileFullScreen)
{
    PlayFirst();
    const auto ticks = [&] {
        video().MenuAboutToShow();
        return std::pair(video().pauseAction->isChecked(), video().fullScreenAction->isChecked());
    };
    EXPECT_EQ(ticks(), std::pair(false, false));
    PausePlayback(*f.player);
    EXPECT_EQ(ticks(), std::pair(true, false));
    video().ToggleFullScreen(SaverSwitch::Unused);
    EXPECT_EQ(ticks(), std::pair(true, true));
    PlayCurrent(*f.player);
    EXPECT_EQ(ticks(), std::pair(false, true));
    EXPECT_EQ(video().pauseAction->text(), s().Texts[Text::PauseItem]);
    EXPECT_EQ(video().fullScreenAction->text(), s().Texts[Text::FullScreenItem]);
}

TEST_F(Video, VolumeKeysStopAtTheEnds)
{
    struct Case {
        int key;
        int from, to;
    };
    const Case cases[] = {
        {Qt::Key_Minus, 4, 3}, {Qt::Key_Minus, 0, 0}, {Qt::Key_Underscore, 1, 0},
        {Qt::Key_Plus, 4, 5},  {Qt::Key_Plus, 7, 7},  {Qt::Key_Equal, 6, 7},
    };
    for (const Case &c : cases) {
        s().VolumeLevel = c.from;
        video().KeyDown(c.key);
        EXPECT_EQ(s().VolumeLevel, c.to) << "key " << c.key << " from " << c.from;
    }
    // Through the window, auto-repeated presses included.
    s().VolumeLevel = 2;
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+", true);
    QCoreApplication::sendEvent(&video(), &repeated);
    QCoreApplication::sendEvent(&video(), &repeated);
    EXPECT_EQ(s().VolumeLevel, 4);
}

TEST_F(Video, ArrowsStepTracksWithoutStreamsAndDoNothingOnAnEmptyList)
{
    for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) video().KeyDown(key);
    EXPECT_EQ(f.fakeEngines.Created, 0);
    EXPECT_EQ(s().CurrentIndex, 0);

    PlayFirst();
    video().KeyDown(Qt::Key_Right);
    EXPECT_EQ(s().PlayingIndex, 1);
    video().KeyDown(Qt::Key_Up);
    EXPECT_EQ(s().PlayingIndex, 0);
    video().KeyDown(Qt::Key_Left);
    EXPECT_EQ(s().PlayingIndex, 1) << "back from the first wraps to the last";

    AddTrack(*f.player, "http://radio.example/live");
    const int created = f.fakeEngines.Created;
    video().KeyDown(Qt::Key_Down);
    EXPECT_EQ(s().PlayingIndex, 0) << "a stream is not opened from the video window: the step passes over it";
    EXPECT_EQ(f.fakeEngines.Created, created + 1);
    EXPECT_NE(f.fakeEngines.Last->Path, "http://radio.example/live");
}

TEST_F(Video, KeysOnThePictureReachTheWindowOnce)
{
    PlayFirst();
    QTest::keyClick(video().videoPanel, Qt::Key_Space);
    EXPECT_EQ(s().PlayState, PlaybackState::Paused) << "once: twice would resume";
    QTest::keyClick(video().videoPanel, Qt::Key_Return);
    EXPECT_TRUE(s().FullScreen) << "once: twice would leave it";
}

TEST_F(Video, AResizeRefitsThePictureOnlyWhilePlayingOrPaused)
{
    PlayFirst();
    const auto resizeTo = [&](int w, int h) {
        video().resize(w, h);
        QResizeEvent event(QSize(w, h), video().size());
        QCoreApplication::sendEvent(&video(), &event);
        return f.fakeEngines.Last->VideoRect.size();
    };
    EXPECT_EQ(resizeTo(500, 300), QSize(500, 300));
    PausePlayback(*f.player);
    EXPECT_EQ(resizeTo(400, 250), QSize(400, 250));
    StopPlayback(*f.player);
    EXPECT_EQ(resizeTo(300, 200), QSize(400, 250)) << "a stopped picture stays";
}

}  // namespace
