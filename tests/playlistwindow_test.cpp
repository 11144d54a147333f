// The playlist window: mouse and keys of the list, its menu, the playlist
// commands and the colours.
#include "app/ErrorReport.h"
#include "playback/Navigation.h"
#include "playlist/ListCommands.h"
#include "PlayerFixture.h"
#include "playlist/PathNames.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <map>

namespace {

using Items = QList<QByteArray>;

// A shown playlist window over real (empty) files a.mp3, b.mp3, c.mp3 and a stream.
struct WindowFixture : PlayerFixture {
    QByteArray a, b, c;
    const QByteArray stream = "http://radio.example/live";

    // The settings and the playlist must exist before start(), which loads them. The tracks land
    // in the order a, b, stream, c, so the stream is row 2 and c.mp3 is row 3; the tests use these
    // row numbers throughout. The window is then activated and waited for, because Qt delivers
    // menu shortcuts only to an active window.
    WindowFixture()
    {
        folder.write("config.ini", "[START]\nPLAYLIST_VISIBLE=1\nMAIN_WINDOW_VISIBLE=1\n");
        for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) folder.write(name, "");
        a = QFile::encodeName(folder.path("a.mp3"));
        b = QFile::encodeName(folder.path("b.mp3"));
        c = QFile::encodeName(folder.path("c.mp3"));
        folder.write("playlist.velmot", a + "\r\n" + b + "\r\n" + stream + "\r\n" + c + "\r\n");
        EXPECT_TRUE(start());
        play().activateWindow();
        play().trackList->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&play()));
    }
    // Stops the player while the folder and the fake engines of the base class still exist; base
    // members are destroyed after this body.
    ~WindowFixture() { stop(); }
    PlaylistWindow &play() { return playlistWindow(); }

    // The result is in the coordinates of the viewport, so mouse events have to be sent to the
    // viewport and not to the list itself.
    QPoint rowCentre(int row)
    {
        return play().trackList->visualRect(play().nameModel->index(row)).center();
    }
    void click(int row) { QTest::mouseClick(play().trackList->viewport(), Qt::LeftButton, {}, rowCentre(row)); }
    // A plain click comes first, as with a real mouse, so the cursor is already on the row when
    // the double click arrives.
    void doubleClick(int row)
    {
        click(row);
        QTest::mouseDClick(play().trackList->viewport(), Qt::LeftButton, {}, rowCentre(row));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(play().trackList, k, m); }
    // Selects the track at `row` and starts it, as a double click does.
    void playRow(int row)
    {
        state().CurrentIndex = row;
        SelectCurrentTrack(*player);
        PlayTrackFromStart(*player, row);
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_EQ(state().PlayState, PlaybackState::Playing);
    }
    // Counts from the start of the log. Tests with earlier stops therefore note the number
    // beforehand and compare the difference.
    int runs() { return int(fakeEngines.Log.count("Run")); }
    int stops() { return int(fakeEngines.Log.count("Stop")); }
};

TEST(ListClicks, AClickMovesTheCursorButNotTheCurrentFile)
{
    WindowFixture f;
    f.click(3);
    EXPECT_EQ(f.state().CurrentIndex, 3);
    EXPECT_EQ(f.state().SelectedTrack, 3);
    // The current file is still the first track, taken when the playlist was loaded; a click alone
    // neither replaces it nor runs an engine.
    EXPECT_EQ(f.state().CurrentFile, f.a);
    EXPECT_EQ(f.runs(), 0);

    // A command that selects is no click.
    f.state().CurrentIndex = 1;
    SelectCurrentTrack(*f.player);
    f.state().CurrentIndex = 2;
    SelectCurrentTrack(*f.player);
    EXPECT_EQ(f.state().CurrentIndex, 2);
}

TEST(ListClicks, DoubleClicks)
{
    WindowFixture f;
    // The playing track stops; a second double click plays it from the start.
    f.playRow(0);
    // A value other than zero, so that the reset done by stopping can be seen.
    f.state().Progress = 7;
    f.doubleClick(0);
    EXPECT_EQ(f.stops(), 1);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Stopped);
    EXPECT_EQ(f.state().Progress, 0);
    // The number of engines made tells a new opening from a resumed one. Playing after the stop
    // adds one, and double-clicking the paused track adds a second, where resuming would have left
    // the count alone.
    const int made = f.fakeEngines.Created;
    f.doubleClick(0);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.fakeEngines.Created, made + 1);

    // A paused track opens anew from its start.
    PausePlayback(*f.player);
    f.doubleClick(0);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_EQ(f.fakeEngines.Created, made + 2);

    // Another track is played.
    f.doubleClick(1);
    EXPECT_EQ(f.state().CurrentFile, f.b);
    EXPECT_EQ(f.state().PlayingIndex, 1);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);

    // A playing stream is left playing; Enter stops it.
    f.doubleClick(2);
    ASSERT_EQ(f.state().CurrentFile, f.stream);
    ASSERT_EQ(f.state().PlayState, PlaybackState::Playing);
    // A double click does not stop a stream as it does a file, so the count must not move until
    // Enter raises it by one.
    const int stopsBefore = f.stops();
    f.doubleClick(2);
    EXPECT_EQ(f.stops(), stopsBefore);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.stops(), stopsBefore + 1);
    EXPECT_EQ(f.state().PlayState, PlaybackState::Stopped);
}

TEST(ListClicks, ADoubleClickOutsideTheListIsReported)
{
    WindowFixture f;
    // The list has rows 0 to 3, so no mouse click can produce this index. The handler is called
    // directly, and Guarded turns its exception into a false result and one error box that names
    // the index.
    f.state().CurrentIndex = 9;
    EXPECT_FALSE(Guarded([&] { PlayClickedTrack(*f.player); }));
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains("(9)"));
    EXPECT_EQ(f.runs(), 0);
}

// One row of the Enter table: what is set up before the key, and what must hold after it.
struct EnterCase {
    const char *name;
    int playing;   // row started first, -1 for none
    int selected;  // row selected by a click, -1 for none
    bool stops;
    int playsRow;  // row playing afterwards, -1 for none
};

class EnterKey : public ::testing::TestWithParam<EnterCase> {};

TEST_P(EnterKey, PlaysOrStops)
{
    const EnterCase &c = GetParam();
    WindowFixture f;
    // The order matters: the track is started first, and the click then moves only the cursor.
    // That is how one row can play while another is selected.
    if (c.playing >= 0) f.playRow(c.playing);
    if (c.selected >= 0) {
        f.click(c.selected);
    } else {
        // Index 4 is one past the last of the four tracks, which clears the selection without
        // stopping what plays.
        f.state().CurrentIndex = 4;  // as after the last track was deleted
        SelectCurrentTrack(*f.player);
    }
    // Read after the setup, so only a stop caused by Enter is counted.
    const int stopsBefore = f.stops();
    const QByteArray fileBefore = f.state().CurrentFile;
    f.key(Qt::Key_Enter);
    EXPECT_EQ(f.stops() - stopsBefore, c.stops ? 1 : 0);
    // A row here can mean a new start or a track that simply plays on: with nothing selected while
    // row 0 plays, Enter leaves row 0 playing. Otherwise nothing may play, and the current file
    // must be the one from before the key.
    if (c.playsRow >= 0) {
        EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
        EXPECT_EQ(f.state().PlayingIndex, c.playsRow);
        EXPECT_EQ(f.state().CurrentFile, f.state().Tracks[c.playsRow]);
    } else {
        EXPECT_NE(f.state().PlayState, PlaybackState::Playing);
        EXPECT_EQ(f.state().CurrentFile, fileBefore);
    }
    EXPECT_TRUE(f.boxes.Errors.isEmpty());
}

// Enter on the selected track that is playing stops it, stream or not. On another selected row it
// plays that row, going from 0 to 3 without a logged stop. With no selection it does nothing.
INSTANTIATE_TEST_SUITE_P(Cases, EnterKey,
                         ::testing::Values(EnterCase{"nothing_selected", -1, -1, false, -1},
                                           EnterCase{"nothing_selected_while_playing", 0, -1, false, 0},
                                           EnterCase{"the_playing_track_stops", 1, 1, true, -1},
                                           EnterCase{"a_playing_stream_stops", 2, 2, true, -1},
                                           EnterCase{"another_track_plays", 0, 3, false, 3},
                                           EnterCase{"a_stopped_track_plays", -1, 1, false, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ListKeys, CtrlShowsOrHidesTheMainWindowOnEveryKeyDown)
{
    WindowFixture f;
    ASSERT_TRUE(f.mainWindow().isVisible());
    // One press followed by two automatic repeats. Each flips the window, so it goes from shown to
    // hidden, shown and hidden again.
    for (bool autoRepeat : {false, true, true}) {
        const bool before = f.mainWindow().isVisible();
        // Built by hand because QTest::keyClick offers no way to mark a key as repeating.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(f.play().trackList, &press);
        EXPECT_NE(f.mainWindow().isVisible(), before);
    }
}

TEST(ListKeys, MinusAndPlusStepTheVolumeWithinItsRange)
{
    struct Case {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // The level runs from 0 to 7 in steps of one, and a step beyond either end leaves it there.
    // The equals key counts as plus, since on many keyboards plus is its shifted form. The letter
    // shows that other keys leave the level alone.
    const Case cases[] = {
        {4, Qt::Key_Minus, {}, 3},     {0, Qt::Key_Minus, {}, 0},
        {4, Qt::Key_Minus, Qt::KeypadModifier, 3},
        {4, Qt::Key_Plus, Qt::KeypadModifier, 5}, {7, Qt::Key_Plus, Qt::KeypadModifier, 7},
        {4, Qt::Key_Equal, {}, 5},     {6, Qt::Key_Plus, Qt::ShiftModifier, 7},
        {4, Qt::Key_A, {}, 4},
    };
    WindowFixture f;
    for (const Case &c : cases) {
        // Set anew for each case, so that the cases do not depend on one another while sharing one
        // window.
        f.state().VolumeLevel = c.from;
        f.key(c.key, c.modifiers);
        EXPECT_EQ(f.state().VolumeLevel, c.to) << c.from << " key " << c.key;
    }
}

TEST(MenuShortcuts, EachKeyRunsItsItem)
{
    WindowFixture f;
    const auto &texts = f.state().Texts;
    // How many open and save dialogs each key must ask for, with the expected title. The last two
    // rows are close to real shortcuts but differ in a modifier, and must open nothing.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int open, save;
        QString title;
    } cases[] = {
        {Qt::Key_Insert, {}, 1, 0, texts[14]},
        {Qt::Key_Insert, Qt::ShiftModifier, 1, 0, texts[13]},
        {Qt::Key_F2, Qt::ShiftModifier, 0, 1, texts[9]},
        {Qt::Key_Insert, Qt::ControlModifier, 0, 0, QString()},
        {Qt::Key_F2, {}, 0, 0, QString()},
    };
    for (const auto &c : cases) {
        // Emptied in each round so that the sizes below count only this key's requests and the
        // first entry is its own.
        f.dialogs.OpenRequests.clear();
        f.dialogs.SaveRequests.clear();
        f.key(c.key, c.modifiers);
        EXPECT_EQ(f.dialogs.OpenRequests.size(), c.open) << c.key << " " << c.modifiers;
        EXPECT_EQ(f.dialogs.SaveRequests.size(), c.save) << c.key << " " << c.modifiers;
        // Without a request there is no entry to read a title from.
        if (!c.open && !c.save) continue;
        const FileDialogRequest &r = c.open ? f.dialogs.OpenRequests[0] : f.dialogs.SaveRequests[0];
        EXPECT_EQ(r.Title, c.title);
    }

    // F5 sorts, F6 mixes, Delete removes the selected track, Shift+Delete clears.
    f.state().CurrentIndex = 1;
    SelectCurrentTrack(*f.player);
    f.key(Qt::Key_Delete);
    EXPECT_EQ(f.state().Tracks, (Items{f.a, f.stream, f.c}));
    f.key(Qt::Key_F5);
    EXPECT_EQ(f.state().Tracks, (Items{f.a, f.c, f.stream}));
    f.state().Rng.seed(1);
    f.key(Qt::Key_F6);
    Items mixed = f.state().Tracks;
    // The mixed order itself is not checked, only that no track was lost or doubled; sorting makes
    // the two lists comparable.
    std::sort(mixed.begin(), mixed.end());
    EXPECT_EQ(mixed, (Items{f.a, f.c, f.stream}));
    f.key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(f.state().Tracks.isEmpty());
}

TEST(Menu, TheVelmotItemShowsOrHidesTheMainWindowAndIsCheckedWhenItShows)
{
    WindowFixture f;
    EXPECT_EQ(f.play().mainWindowAction->shortcut(), QKeySequence(Qt::Key_Control));
    f.play().mainWindowAction->trigger();
    EXPECT_FALSE(f.mainWindow().isVisible());
    EXPECT_FALSE(f.play().mainWindowAction->isChecked());
    // Shown without using the item, so the check mark is out of date until the menu is about to
    // open. The signal is emitted directly, so no menu has to appear.
    f.mainWindow().show();
    Q_EMIT f.play().contextMenu->aboutToShow();
    EXPECT_TRUE(f.play().mainWindowAction->isChecked());
    // Two triggers hide the window and show it again, and the mark has to follow both.
    f.play().mainWindowAction->trigger();
    f.play().mainWindowAction->trigger();
    EXPECT_TRUE(f.mainWindow().isVisible());
    EXPECT_TRUE(f.play().mainWindowAction->isChecked());
}

// --- Playlist commands ---

struct Commands : ::testing::Test {
    // Unlike the window fixture, this one starts with an empty playlist, and the tests put made-up
    // paths in it. Those files need not exist, because these commands only handle the list.
    PlayerFixture f;
    Commands()
    {
        f.folder.write("playlist.velmot", "");
        EXPECT_TRUE(f.start());
    }
    ~Commands() override { f.stop(); }
    PlaylistWindow &play() { return f.playlistWindow(); }
    // Goes through AddTrack so that the player's tracks and the rows of the list window grow
    // together.
    void fill(const Items &tracks)
    {
        for (const QByteArray &t : tracks) AddTrack(*f.player, t);
    }
};

TEST_F(Commands, SortingIgnoresLetterCaseKeepsEqualPathsInOrderAndLeavesPlaybackAlone)
{
    // Without regard to case there are two equal "a" paths and three equal "b" paths. They keep
    // their order of entry, so "/M/A.mp3" stays before "/m/a.mp3", and "b", "B", "b" come out as
    // they went in.
    fill({"/m/b.mp3", "/M/A.mp3", "/m/B.mp3", "/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    f.state().CurrentIndex = 4;
    // File and state are set by hand, to show that sorting moves the cursor to the first row but
    // changes neither of them.
    f.state().CurrentFile = "/m/c.mp3";
    f.state().PlayState = PlaybackState::Playing;
    SortPlaylist(*f.player);
    EXPECT_EQ(f.state().Tracks, (Items{"/M/A.mp3", "/m/a.mp3", "/m/b.mp3", "/m/B.mp3", "/m/b.mp3", "/m/c.mp3"}));
    EXPECT_EQ(f.shownNames(), (QStringList{"A.mp3", "a.mp3", "b.mp3", "B.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(play().SelectedListRow(), 0);
    EXPECT_EQ(f.state().CurrentFile, "/m/c.mp3");
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
    EXPECT_FALSE(f.fakeEngines.Log.contains("Stop"));

    AddTrack(*f.player, "/a/first.mp3");
    EXPECT_EQ(f.state().Tracks.last(), "/a/first.mp3") << "the list does not stay sorted";
}

TEST_F(Commands, MixingGivesEveryOrderAlikeFromTheOneGenerator)
{
    fill({"/1", "/2", "/3"});
    std::map<Items, int> seen;
    // A fixed seed makes the counts below the same on each run, so the limits cannot fail by
    // chance.
    f.state().Rng.seed(20240601);
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        MixPlaylist(*f.player);
        seen[f.state().Tracks]++;
    }
    ASSERT_EQ(seen.size(), 6u) << "every order comes up";
    for (const auto &[order, count] : seen) {
        // Three tracks have six orders, so each is expected 1000 times in 6000 rounds. The limits
        // of 850 and 1150 are about five standard deviations away, one being near 29, which still
        // exposes a biased shuffle.
        EXPECT_GT(count, rounds / 6 - 150);
        EXPECT_LT(count, rounds / 6 + 150);
    }
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(play().SelectedListRow(), 0);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(f.shownNames()[row], ShownText(ShownNameView(f.state().Tracks[row])));

    // The same seed, the same order.
    const auto mixWithSeed = [&](unsigned seed) {
        // The list is refilled in a known order because the result depends on the order before
        // mixing as well as on the seed.
        ClearPlaylist(*f.player);
        fill({"/1", "/2", "/3", "/4", "/5"});
        f.state().Rng.seed(seed);
        MixPlaylist(*f.player);
        return f.state().Tracks;
    };
    EXPECT_EQ(mixWithSeed(7), mixWithSeed(7));
}

TEST_F(Commands, AHugeLineIsShownFromAPrefixAndKeptWhole)
{
    // The name is over 20 million bytes long. Its shown form ends at the bound and so loses even
    // the ".mp3", while the track itself must keep every byte.
    const QByteArray huge = "/m/" + QByteArray(20 << 20, 'n') + ".mp3";
    fill({"/m/a.mp3", huge});
    EXPECT_EQ(f.shownNames(), (QStringList{"a.mp3", QString(ShownNameBytes, QLatin1Char('n'))}));
    play().show();
    // Grabbing the window makes it paint, which sends the long line through the real drawing code.
    EXPECT_FALSE(play().grab().isNull());
    EXPECT_EQ(f.state().Tracks[1], huge);
}

TEST_F(Commands, MixingNoneOrOneTrack)
{
    // An index that fits no list, so a command that wrongly reset it would be noticed.
    f.state().CurrentIndex = 3;
    MixPlaylist(*f.player);
    EXPECT_EQ(f.state().CurrentIndex, 3) << "an empty list changes nothing";
    EXPECT_TRUE(f.state().Tracks.isEmpty());

    fill({"/only.mp3"});
    // Again out of range, but with one track to mix the cursor does return to row 0.
    f.state().CurrentIndex = 5;
    MixPlaylist(*f.player);
    EXPECT_EQ(f.state().Tracks, Items{"/only.mp3"});
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(play().SelectedListRow(), 0);
}

TEST_F(Commands, DeletingSelectsTheFollowingTrackAndNothingAfterTheLast)
{
    // Deleting "/b" at row 1 moves "/c" into that row and selects it. Deleting that leaves index 1
    // past the end of a single track, so the selection is cleared, and a third delete finds
    // nothing to remove.
    fill({"/a", "/b", "/c"});
    f.state().CurrentIndex = 1;
    f.state().CurrentFile = "/b";
    SelectCurrentTrack(*f.player);
    DeleteSelectedTrack(*f.player);
    EXPECT_EQ(f.state().Tracks, (Items{"/a", "/c"}));
    EXPECT_EQ(f.shownNames(), (QStringList{"a", "c"}));
    EXPECT_EQ(play().SelectedListRow(), 1);
    // Removing a track from the list does not change the current file, even when it was that very
    // track.
    EXPECT_EQ(f.state().CurrentFile, "/b");

    DeleteSelectedTrack(*f.player);
    EXPECT_EQ(f.state().Tracks, Items{"/a"});
    EXPECT_EQ(f.state().CurrentIndex, 1);
    EXPECT_EQ(play().SelectedListRow(), -1);
    EXPECT_EQ(f.state().SelectedTrack, -1);

    DeleteSelectedTrack(*f.player);
    EXPECT_EQ(f.state().Tracks, Items{"/a"}) << "nothing selected, nothing deleted";
}

TEST_F(Commands, ClearingLeavesThePlayingTrackPlaying)
{
    fill({"/a", "/b"});
    // Clearing sets the index back to 0, while the file and the state set here have to survive it.
    f.state().CurrentIndex = 1;
    f.state().CurrentFile = "/b";
    f.state().PlayState = PlaybackState::Playing;
    ClearPlaylist(*f.player);
    EXPECT_TRUE(f.state().Tracks.isEmpty());
    EXPECT_EQ(play().nameModel->rowCount(), 0);
    EXPECT_EQ(f.state().CurrentIndex, 0);
    EXPECT_EQ(f.state().CurrentFile, "/b");
    EXPECT_EQ(f.state().PlayState, PlaybackState::Playing);
}

TEST_F(Commands, ColoursComeFromTheColourDialogAndRepaintTheList)
{
    fill({"/a"});
    // Large enough for free space below the single row, so the pixel near the lower right corner
    // shows plain background and no text.
    play().resize(200, 100);
    f.dialogs.ColorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    play().backgroundColorAction->trigger();
    // The colour is stored with red in the lowest byte: 0x12, 0x34 and 0x56 for red, green and
    // blue become 0x563412.
    EXPECT_EQ(f.state().PlaylistColor, 0x563412u);
    const QImage shot = play().trackList->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(0x12, 0x34, 0x56));

    f.dialogs.ColorAnswers.push_back(QColor(0xAB, 0xCD, 0xEF));
    play().textColorAction->trigger();
    EXPECT_EQ(f.state().PlaylistTextColor, 0xEFCDABu);
    EXPECT_EQ(play().trackList->palette().color(QPalette::Text), QColor(0xAB, 0xCD, 0xEF));

    // No answers are queued any more, which the fake dialog treats as cancelling. Both colours
    // stay, and the two requests bring the total to four.
    play().textColorAction->trigger();  // cancelled
    play().backgroundColorAction->trigger();
    EXPECT_EQ(f.state().PlaylistTextColor, 0xEFCDABu);
    EXPECT_EQ(f.state().PlaylistColor, 0x563412u);
    EXPECT_EQ(f.dialogs.ColorRequests, 4);
    // Stopping comes first so that the settings are saved. Destroying the player then removes its
    // state, so after the new start the colour can only have come from those settings.
    f.stop();
    f.player.reset();
    f.start();
    EXPECT_EQ(f.state().PlaylistColor, 0x563412u) << "kept in the settings";
}

}  // namespace
