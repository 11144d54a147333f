// The main window's mouse and keys: each screen's rows pressed at and just
// inside their borders, and the key chain, on the scriptable engine.
#include "platform/Errors.h"
#include "mainwindow/Bitmaps.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/MouseCommands.h"
#include "playback/PlaybackControl.h"
#include "PlayerFixture.h"

#include <QMouseEvent>

namespace {

// Google Test builds a new fixture, and so a new player, for each test; state carries over only
// inside a test, which is why the loops below set their fields again in every round. The helpers
// deliver events synchronously, so an expectation can read the state straight after a press or
// key.
class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.startStill();  // the test drives every tick
    }
    void TearDown() override { f.stop(); }

    // Tracks that exist on disk, the first one current.
    void AddTracks(std::initializer_list<const char *> names)
    {
        // The files hold one byte, enough for a path that exists; the scriptable engine stands in
        // for decoding. Names are encoded because the track list holds bytes, not QStrings.
        for (const char *n : names) {
            f.folder.write(n, "x");
            AddTrack(*f.player, QFile::encodeName(f.folder.path(n)));
        }
        // The index goes first: TakeCurrentFile is handed only the state, so the index must
        // already point at the first track.
        s().CurrentIndex = 0;
        TakeCurrentFile(s());
    }
    // A press at (x, y) of `screen`, the pointer having moved there first.
    void Press(MainScreen screen, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // The screen is set directly, without the slide that leads to it, so a test can press on
        // any screen at once.
        s().ActiveScreen = screen;
        f.mainWindow().PointerMoved(x, y);
        // The button is passed twice: once as the cause of the event and once in the set of
        // buttons held, which in Qt includes the one just pressed. No release follows.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), f.mainWindow().mapToGlobal(QPointF(x, y)),
                          button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&f.mainWindow(), &press);
    }
    // A double click as the window system delivers it: the second press comes as the double click.
    void DoubleClick(QPoint at)
    {
        const QPointF global = f.mainWindow().mapToGlobal(QPointF(at));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            // In Qt the set of held buttons on a release no longer includes the button let go, so
            // it is empty here, while a press or double click lists the left one.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(&f.mainWindow(), &event);
        }
    }
    // Sends the press only, with no text and no release, so a key must be recognised by its code
    // and modifiers.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&f.mainWindow(), &press);
    }
    PlayerState &s() { return f.state(); }
    QStringList &engineLog() { return f.fakeEngines.Log; }

    PlayerFixture f;
};

// ---- Player screen

TEST_F(Commands, ThePlayButtonAnswersStrictlyInsideItsBorders)
{
    // Without a current file the button does nothing even inside its borders, and the acting cases
    // would fail.
    AddTracks({"a.mp3"});
    struct Case {
        int x, y;
        bool acts;
    };
    // The borders lie at x = 171 and 206 and at y = 99 and 134, so the button answers from 172 to
    // 205 and from 100 to 133. Each refused point is off in one coordinate only, so each border is
    // tested by itself.
    for (const Case c : {Case{171, 116, false}, Case{206, 116, false}, Case{188, 99, false}, Case{188, 134, false},
                         Case{172, 116, true}, Case{205, 133, true}, Case{172, 100, true}}) {
        // An acting press leaves the track playing; without this reset the next one would stop it
        // and create no engine.
        s().PlayState = PlaybackState::Stopped;
        // Created is a running total over the test, so each case compares it with its value just
        // before the press.
        const int created = f.fakeEngines.Created;
        Press(MainScreen::Player, c.x, c.y);
        EXPECT_EQ(f.fakeEngines.Created > created, c.acts) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(Commands, ThePlayButtonStopsAPlayingTrackAndStartsOrResumesAnyOther)
{
    Press(MainScreen::Player, 188, 116);
    EXPECT_EQ(f.fakeEngines.Created, 0) << "no current file: nothing";
    AddTracks({"a.mp3"});
    Press(MainScreen::Player, 188, 116);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    Press(MainScreen::Player, 188, 116);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    // The count matches whole log entries, so other engine calls do not add to it.
    EXPECT_EQ(engineLog().count("Stop"), 1);
    Press(MainScreen::Player, 188, 116);
    Press(MainScreen::Player, 237, 116);  // pause
    EXPECT_EQ(s().PlayState, PlaybackState::Paused);
    Press(MainScreen::Player, 237, 116);
    EXPECT_EQ(s().PlayState, PlaybackState::Paused) << "pause answers only while playing";
    // Taken after the pause, so that only the press that resumes could raise it.
    const int created = f.fakeEngines.Created;
    Press(MainScreen::Player, 188, 116);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.fakeEngines.Created, created) << "resumed, not opened again";
}

TEST_F(Commands, TheBarsTakeTheCellUnderThePointer)
{
    struct Case {
        int x;
        int32_t level;
    };
    // The values fit cells of 7 pixels counted from the border at 51: (57 - 51) / 7 + 1 = 1, (58 -
    // 51) / 7 + 1 = 2 and (96 - 51) / 7 + 1 = 7.
    for (const Case c : {Case{52, 1}, Case{56, 1}, Case{57, 1}, Case{58, 2}, Case{96, 7}}) {
        // No case expects 0, so a press that was ignored shows up as a failure.
        s().VolumeLevel = 0;
        Press(MainScreen::Player, c.x, 30);
        EXPECT_EQ(s().VolumeLevel, c.level) << "volume bar at x = " << c.x;
    }
    // Neither 0 nor 1, so a border press wrongly taken as the first cell would be seen.
    s().VolumeLevel = 3;
    Press(MainScreen::Player, 51, 30);
    EXPECT_EQ(s().VolumeLevel, 3) << "the bar's border";

    Press(MainScreen::Player, 300, 73);
    EXPECT_TRUE(engineLog().isEmpty()) << "before any media the progress bar does nothing";
    AddTracks({"a.mp3"});
    PlayCurrent(*f.player);
    // Cell k plays from (k - 1) / 50 of the length.
    for (const Case c : {Case{163, 1}, Case{508, 50}, Case{168, 1}, Case{169, 2}}) {
        // Here the level field holds the cell number. The values fit 7-pixel cells from 162: x =
        // 168 gives 6 / 7 + 1 = 1 and x = 169 gives 7 / 7 + 1 = 2. The press at 508 goes to cell
        // 50 in between, so the later return to 0 must come from the press at 168.
        Press(MainScreen::Player, c.x, 73);
        EXPECT_EQ(s().Progress, c.level - 1) << "progress bar at x = " << c.x;
        // EXPECT_EQ allows no tolerance, so the order of the division and the multiplication
        // matters: another order could round differently.
        EXPECT_EQ(s().Position, s().Duration / 50 * (c.level - 1));
    }
}

TEST_F(Commands, VolumeButtonsStopAtTheEndsAndADoubleClickCountsTwice)
{
    // One step below the top: two presses would make 8, so the second has to be held at 7.
    s().VolumeLevel = 6;
    // DoubleClick neither moves the pointer nor picks the screen, as Press does, so both are done
    // here.
    f.mainWindow().PointerMoved(120, 30);
    s().ActiveScreen = MainScreen::Player;
    DoubleClick(QPoint(120, 30));
    EXPECT_EQ(s().VolumeLevel, 7) << "stops at 7";
    // Far enough from the top for both steps to show: 2 + 1 + 1 = 4.
    s().VolumeLevel = 2;
    DoubleClick(QPoint(120, 30));
    EXPECT_EQ(s().VolumeLevel, 4) << "both presses of a double click count";
    s().VolumeLevel = 0;
    Press(MainScreen::Player, 27, 30);
    EXPECT_EQ(s().VolumeLevel, 0);
    Press(MainScreen::Player, 27, 30, Qt::RightButton);
    Press(MainScreen::Player, 120, 30, Qt::MiddleButton);
    EXPECT_EQ(s().VolumeLevel, 0) << "other buttons do nothing here";
}

TEST_F(Commands, TheSwitchesAndIndicatorsOfThePlayerScreen)
{
    Press(MainScreen::Player, 488, 56);
    EXPECT_EQ(s().PlayType, PlayTypeCircle);
    Press(MainScreen::Player, 503, 56);
    EXPECT_EQ(s().PlayType, PlayTypeRandom);
    // Coming back from random shows that this spot selects the circle rather than stepping through
    // the play types.
    Press(MainScreen::Player, 488, 56);
    EXPECT_EQ(s().PlayType, PlayTypeCircle);

    // Any value but 1 will do: the switch must start the name again from position 1.
    s().ScrollPos = 9;
    const bool scrolling = s().ScrollNames;
    Press(MainScreen::Player, 300, 27);
    EXPECT_NE(s().ScrollNames, scrolling);
    EXPECT_EQ(s().ScrollPos, 1);

    // Compared with what it was, so the test does not depend on whether the playlist window starts
    // shown.
    const bool shown = f.playlistWindow().isVisible();
    Press(MainScreen::Player, 433, 116);
    EXPECT_NE(f.playlistWindow().isVisible(), shown);

    Press(MainScreen::Player, 473, 56);
    EXPECT_FALSE(f.videoWindow().isVisible()) << "no picture, no video switch";
    // Zero means a picture is attached; setting it by hand saves opening a film.
    s().VideoAttachResult = 0;
    Press(MainScreen::Player, 473, 56);
    EXPECT_TRUE(f.videoWindow().isVisible());
    Press(MainScreen::Player, 473, 56);
    EXPECT_FALSE(f.videoWindow().isVisible());
}

TEST_F(Commands, PreviousAndNextNeedATrackAndAcceptStreams)
{
    Press(MainScreen::Player, 286, 116);
    Press(MainScreen::Player, 335, 116);
    EXPECT_EQ(f.fakeEngines.Created, 0);
    // With two tracks, next goes from index 0 to the stream at 1, and previous comes back to 0.
    AddTracks({"a.mp3"});
    AddTrack(*f.player, "http://radio.example/live");
    Press(MainScreen::Player, 335, 116);
    EXPECT_EQ(s().CurrentFile, "http://radio.example/live");
    EXPECT_EQ(s().PlayState, PlaybackState::Playing) << "the main window plays streams";
    Press(MainScreen::Player, 286, 116);
    EXPECT_EQ(s().CurrentIndex, 0);
}

TEST_F(Commands, TheAddButtonOpensTheAddDialog)
{
    Press(MainScreen::Player, 384, 116);
    EXPECT_EQ(f.dialogs.OpenRequests.size(), 1);
}

// ---- Slides between screens

TEST_F(Commands, TheScreensAreReachedBySliding)
{
    struct Case {
        MainScreen from;
        int x, y;
        MainScreen to;
        // Whether the press also sends the scrolling name back to its start: position 1, tick
        // count 0.
        bool restartsName;
    };
    // The three rows that leave the menu restart the name; the three that lead to it leave the
    // scroll as it was.
    const Case cases[] = {
        {MainScreen::Player, 482, 116, MainScreen::Menu, false},
        {MainScreen::Menu, 269, 68, MainScreen::Settings, true},
        {MainScreen::Menu, 482, 68, MainScreen::Player, true},
        {MainScreen::Menu, 374, 68, MainScreen::About, true},
        {MainScreen::About, 482, 68, MainScreen::Menu, false},
        {MainScreen::Settings, 482, 68, MainScreen::Menu, false},
    };
    for (const Case &c : cases) {
        // 5 and 7 differ from the restart values 1 and 0, so both outcomes can be told apart.
        s().ScrollPos = 5;
        s().ScrollTicks = 7;
        Press(c.from, c.x, c.y);
        EXPECT_EQ(s().ActiveScreen, MainScreen::Slide);
        EXPECT_EQ(s().TransitionTarget, c.to) << int(c.from) << " at " << c.x;
        EXPECT_EQ(s().ScrollPos, c.restartsName ? 1 : 5);
        EXPECT_EQ(s().ScrollTicks, c.restartsName ? 0 : 7);
        // The same point again while the slide is under way; no tick runs in the test, so the
        // slide cannot end by itself.
        Press(MainScreen::Slide, c.x, c.y);
        EXPECT_EQ(s().TransitionTarget, c.to) << "a slide takes no press";
    }
}

// ---- Menu screen

TEST_F(Commands, TheSleepButtonExtendsWithTheLeftAndCancelsWithTheRight)
{
    // The second press adds to the running timer instead of switching it off: the two together
    // make 3600 seconds.
    Press(MainScreen::Menu, 164, 68);
    Press(MainScreen::Menu, 164, 68);
    EXPECT_TRUE(s().SleepActive);
    EXPECT_EQ(s().SleepSeconds, 3600);
    Press(MainScreen::Menu, 164, 68, Qt::RightButton);
    EXPECT_FALSE(s().SleepActive);
    EXPECT_EQ(s().SleepSeconds, 0);
}

TEST_F(Commands, ThePictureCyclesTheSkinsRound)
{
    struct Case {
        int32_t from;
        Qt::MouseButton button;
        int32_t to;
    };
    // Left steps back and right steps forward through skins 1 to 3, round at both ends: left from
    // 1 gives 3, right from 3 gives 1.
    for (const Case c : {Case{1, Qt::LeftButton, 3}, Case{3, Qt::RightButton, 1}, Case{2, Qt::RightButton, 3},
                         Case{2, Qt::LeftButton, 1}}) {
        // Only the index is set; the bitmap is still the one from the round before. The targets
        // alternate 3, 1, 3, 1, so each press has to load its picture.
        s().SkinIndex = c.from;
        Press(MainScreen::Menu, 60, 68, c.button);
        EXPECT_EQ(s().SkinIndex, c.to);
        EXPECT_EQ(s().SkinBitmap, ReadImage(f.folder.path(QStringLiteral("res/pl%1.bmp").arg(c.to)), 0, 0))
            << "skin " << c.to << " shows";
    }
}

TEST_F(Commands, ASkinThatCannotBeReadIsNeitherShownNorKept)
{
    QFile::remove(f.folder.path("res/pl3.bmp"));
    // Right from 2 leads to skin 3, the one whose file was just removed.
    s().SkinIndex = 2;
    // QImage shares its pixels until one side changes, so this keeps the old picture even if the
    // state is given another.
    const QImage shown = s().SkinBitmap;
    Press(MainScreen::Menu, 60, 68, Qt::RightButton);
    // ASSERT, not EXPECT: the next line reads the first entry, which an empty list does not have.
    ASSERT_EQ(f.boxes.Errors.size(), 1) << "shown in the error box";
    EXPECT_TRUE(f.boxes.Errors[0].contains("pl3.bmp"));
    EXPECT_EQ(s().SkinIndex, 2) << "the skin that shows is the one saved";
    EXPECT_EQ(s().SkinBitmap, shown);
}

// ---- About screen

TEST_F(Commands, TheLinksOpenTheUserGuideAndTheSettingsFolder)
{
    Press(MainScreen::About, 350, 100);
    Press(MainScreen::About, 270, 100);
    Press(MainScreen::About, 321, 100);  // the right link's border
    // Checked after all three presses: each list must hold exactly one address, so the press on
    // the border added nothing to either.
    EXPECT_EQ(f.urls.Opened, (QList<QUrl>{QUrl::fromLocalFile(f.folder.path("res/guide.html"))}));
    EXPECT_EQ(f.urls.Shown, (QList<QUrl>{QUrl::fromLocalFile(f.folder.path("config.ini"))}));
}

// ---- Settings screen

TEST_F(Commands, TheSettingsScreenRows)
{
    const bool autoShow = s().AutoShowVideo;
    Press(MainScreen::Settings, 70, 60, Qt::MiddleButton);
    EXPECT_NE(s().AutoShowVideo, autoShow) << "the middle button works the video switch";
    Press(MainScreen::Settings, 70, 60, Qt::RightButton);
    EXPECT_EQ(s().AutoShowVideo, autoShow);

    // Right steps forward through the extensions and left steps back: two rights reach .mp3, and
    // the one left below ends on .mkv.
    Press(MainScreen::Settings, 70, 20, Qt::RightButton);
    Press(MainScreen::Settings, 70, 20, Qt::RightButton);
    EXPECT_EQ(s().Extensions[s().AssocIndex], ".mp3");
    Press(MainScreen::Settings, 70, 20, Qt::MiddleButton);
    EXPECT_EQ(s().Extensions[s().AssocIndex], ".mp3") << "the middle button only works the video switch";
    Press(MainScreen::Settings, 70, 20);
    EXPECT_EQ(s().Extensions[s().AssocIndex], ".mkv");

    // The language indexes run from 1 to 2, so right goes 1, 2, 1 and left from 1 goes to 2.
    Press(MainScreen::Settings, 70, 100, Qt::RightButton);
    EXPECT_EQ(s().LanguageIndex, 2);
    Press(MainScreen::Settings, 70, 100, Qt::RightButton);
    EXPECT_EQ(s().LanguageIndex, 1) << "round to the first";
    Press(MainScreen::Settings, 70, 100);
    EXPECT_EQ(s().LanguageIndex, 2) << "left of the first is the last";

    // The question is answered with no, so only the asking is tested.
    f.boxes.Answer = false;
    Press(MainScreen::Settings, 353, 22, Qt::RightButton);
    EXPECT_TRUE(f.boxes.Questions.isEmpty()) << "the association button answers the left button only";
    Press(MainScreen::Settings, 353, 22);
    EXPECT_EQ(f.boxes.Questions.size(), 1);
}

// ---- Keys

TEST_F(Commands, TheKeysByTheirChain)
{
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int opens, saves;  // dialogs asked for
        qsizetype tracksLeft;
    };
    const Case cases[] = {
        {"Insert adds", Qt::Key_Insert, Qt::NoModifier, 1, 0, 3},
        {"Shift+Insert loads, and does not add", Qt::Key_Insert, Qt::ShiftModifier, 1, 0, 3},
        {"Shift+F2 saves", Qt::Key_F2, Qt::ShiftModifier, 0, 1, 3},
        {"Ctrl+Shift+F2 saves: only Shift counts", Qt::Key_F2, Qt::ShiftModifier | Qt::ControlModifier, 0, 1, 3},
        {"F2 alone does nothing", Qt::Key_F2, Qt::NoModifier, 0, 0, 3},
        {"Delete removes the selected track", Qt::Key_Delete, Qt::NoModifier, 0, 0, 2},
        {"Shift+Delete clears, and does not delete as well", Qt::Key_Delete, Qt::ShiftModifier, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The keys change the list, so each case starts from three tracks, the middle one current
        // and selected; Delete works on the selection. The paths need no files, as these cases
        // play nothing.
        ReplaceTracks(*f.player, {"/a.mp3", "/b.mp3", "/c.mp3"});
        s().CurrentIndex = 1;
        SelectCurrentTrack(*f.player);
        // The requests pile up over the cases; cleared, they count one key's dialogs only.
        f.dialogs.OpenRequests.clear();
        f.dialogs.SaveRequests.clear();
        Key(c.key, c.modifiers);
        EXPECT_EQ(f.dialogs.OpenRequests.size(), c.opens) << c.name;
        EXPECT_EQ(f.dialogs.SaveRequests.size(), c.saves) << c.name;
        EXPECT_EQ(s().Tracks.size(), c.tracksLeft) << c.name;
    }
    ReplaceTracks(*f.player, {"/b.mp3", "/a.mp3"});
    Key(Qt::Key_F5);
    EXPECT_EQ(s().Tracks, (QList<QByteArray>{"/a.mp3", "/b.mp3"}));
    ClearPlaylist(*f.player);
    Key(Qt::Key_F6);
    EXPECT_TRUE(s().Tracks.isEmpty()) << "F6 on an empty list does nothing";
}

TEST_F(Commands, EnterPlaysStopsAndResumesTheCurrentFile)
{
    Key(Qt::Key_Return);
    EXPECT_EQ(f.fakeEngines.Created, 0) << "no current file: nothing";
    AddTracks({"a.mp3"});
    Key(Qt::Key_Return);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    // Return on the main block and Enter on the keypad are two key codes in Qt; both have to work
    // the same chain.
    Key(Qt::Key_Enter);
    EXPECT_EQ(s().PlayState, PlaybackState::Stopped);
    EXPECT_EQ(engineLog().count("SetPosition 0"), 1) << "stopped and rewound";
    Key(Qt::Key_Return);
    PausePlayback(*f.player);
    const int created = f.fakeEngines.Created;
    Key(Qt::Key_Return);
    EXPECT_EQ(s().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.fakeEngines.Created, created) << "resumed";
}

TEST_F(Commands, ArrowsVolumeAndCtrlActOnEveryScreenAndDuringASlide)
{
    Key(Qt::Key_Left);
    Key(Qt::Key_Down);
    EXPECT_EQ(f.fakeEngines.Created, 0) << "no tracks: the arrows do nothing";
    AddTracks({"a.mp3", "b.mp3"});
    for (MainScreen screen : {MainScreen::Player, MainScreen::Menu, MainScreen::About, MainScreen::Settings,
                              MainScreen::Slide}) {
        s().ActiveScreen = screen;
        // Plus and the equals key both raise the level and minus lowers it: 3 + 1 + 1 - 1 = 4.
        s().VolumeLevel = 3;
        Key(Qt::Key_Plus);
        Key(Qt::Key_Equal);
        Key(Qt::Key_Minus);
        EXPECT_EQ(s().VolumeLevel, 4);
        // With two tracks, next is (playing + 1) % 2, so from 1 it goes round to 0; Up then has to
        // undo exactly that step.
        const int playing = s().PlayingIndex;
        Key(Qt::Key_Right);
        EXPECT_EQ(s().PlayingIndex, (playing + 1) % 2);
        Key(Qt::Key_Up);
        EXPECT_EQ(s().PlayingIndex, playing);
        const bool shown = f.playlistWindow().isVisible();
        // The Control key itself, sent with its own modifier set. It toggles the playlist window,
        // so each round compares with the state just before.
        Key(Qt::Key_Control, Qt::ControlModifier);
        EXPECT_NE(f.playlistWindow().isVisible(), shown);
        EXPECT_EQ(s().ActiveScreen, screen) << "a key never changes the screen";
    }
    s().VolumeLevel = 7;
    Key(Qt::Key_Plus);
    EXPECT_EQ(s().VolumeLevel, 7);
    s().VolumeLevel = 0;
    // Qt marks keys of the number pad with this modifier.
    Key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(s().VolumeLevel, 0);
}

}  // namespace
