/*
 * Checks what the player takes from config.ini and playlist.velmot at its start and what it puts
 * back at its close. Most tests drive a whole player through PlayerFixture: files are put into its
 * folder first, start() reads them, the test may then change the live state, and only after stop()
 * are the files compared. Others skip the windows and call the reading and writing functions on a
 * bare PlayerState, which needs its own IniFile set beforehand. Failures show as texts collected
 * in the fixture's message boxes. The last test covers the calculation that brings a saved window
 * place back onto a screen.
 */
#include "PlayerFixture.h"
#include "app/Settings.h"
#include "platform/IniFile.h"
#include "platform/ScreenPlaces.h"

#include <functional>

namespace {

// What a first run leaves behind: every key, in the order they were first written.
const QByteArray FirstRunFile =
    "[START]\n"
    "PLAYLIST_VISIBLE=0\n"
    "MAIN_WINDOW_VISIBLE=1\n"
    "WIDTH_PLAYLIST_WINDOW=530\n"
    "HEIGHT_PLAYLIST_WINDOW=320\n"
    "EXT_OPEN_VELMOT=*.velmot;*.mkv;*.mp3;*.wma;*.wav;*.vob;*.avi;*.mpg;*.mp4;*.mov;*.mpeg;*.flv;*.wmv;*.qt;"
    "*.flac;*.ogg;*.oga;*.opus;*.m4a;*.aac;*.mka;*.webm;*.m4v;*.ts;*.3gp;*.ape;*.wv;*.m3u;*.m3u8;*.pls;*.xspf;\n"
    "START_VELMOT=1\n"
    "LEFT_MAIN_WINDOW=100\n"
    "TOP_MAIN_WINDOW=100\n"
    "LEFT_PLAYLIST_WINDOW=95\n"
    "TOP_PLAYLIST_WINDOW=290\n"
    "VOLUME=4\n"
    "PLAYLIST_WINDOW_STATE=WSNORMAL\n"
    "LEFT_VIDEO_WINDOW=0\n"
    "TOP_VIDEO_WINDOW=0\n"
    "WIDTH_VIDEO_WINDOW=640\n"
    "HEIGHT_VIDEO_WINDOW=480\n"
    "[OPTIONS]\n"
    "SKIN_MAIN_WINDOW=1\n"
    "SKIN_MAIN_WINDOW_MAX=3\n"
    "LANGUAGE=1\n"
    "LANGUAGE_MAX=2\n"
    "PLAYLIST_WINDOW_COLOR=16777215\n"
    "PLAYLIST_WINDOW_TEXT_COLOR=0\n"
    "START_VIDEO_CANVAS=1\n"
    "PLAY_TYPE=CIRCLE\n"
    "FILE_NAME_RUN=1\n";

// Runs in a folder without config.ini, so each value checked after the start is a built-in
// default. The same values must then come out in the file: the colour 0xFFFFFF, for instance, as
// 16777215.
TEST(Settings, FirstRunStartsWithTheDefaultsAndWritesEveryKey)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    PlayerState &s = f.state();
    EXPECT_EQ(s.VolumeLevel, 4);
    EXPECT_EQ(s.SkinIndex, 1);
    EXPECT_EQ(s.SkinCount, 3);
    EXPECT_EQ(s.LanguageIndex, 1);
    EXPECT_EQ(s.LanguageCount, 2);
    EXPECT_EQ(s.PlayType, "CIRCLE");
    EXPECT_TRUE(s.ScrollNames);
    EXPECT_TRUE(s.AutoShowVideo);
    EXPECT_EQ(s.PlaylistColor, 0xFFFFFFu);
    EXPECT_EQ(s.PlaylistTextColor, 0u);
    EXPECT_EQ(s.LastResult, 1);
    EXPECT_EQ(s.ActiveScreen, MainScreen::Player);
    EXPECT_EQ(s.LaunchCount, 1);
    EXPECT_LE(s.ArtIndex, 3);
    // The default filter holds 31 patterns, and the last one, *.xspf, ends in ';' too; without it
    // that pattern would not count.
    EXPECT_EQ(s.Extensions.size(), 31);
    EXPECT_FALSE(f.folder.exists("config.ini")) << "nothing is written at start";

    f.stop();
    // The whole file is compared, so a new key, a changed default or another order of writing has
    // to be followed in FirstRunFile.
    EXPECT_EQ(f.folder.read("config.ini"), FirstRunFile);
    EXPECT_EQ(f.folder.read("playlist.velmot"), QByteArray());
    EXPECT_TRUE(f.boxes.Errors.isEmpty()) << f.boxes.Errors.join('\n').toStdString();
}

// Each line of the file is given in an unusual form: other letter case, hexadecimal colours with
// 0x or $, numbers or words for switches. The start must understand them, and the close must write
// the plain form, yet leave unknown keys, comments and the spelling of existing names alone.
TEST(Settings, ValuesAreReadInTheirFormsAndWrittenBackInOurs)
{
    PlayerFixture f;
    f.folder.write("config.ini",
                   "; kept as it is\n"
                   "[start]\n"
                   "volume=3\n"
                   "START_VELMOT=41\n"
                   "EXT_OPEN_VELMOT=*.MP3;*.Velmot;*.FLAC\n"
                   "PLAYLIST_WINDOW_STATE=wsMaximized\n"
                   "MY_OWN_KEY=stays\n"
                   "[OPTIONS]\n"
                   "PLAYLIST_WINDOW_COLOR=0xFF0000\n"
                   "PLAYLIST_WINDOW_TEXT_COLOR=$0000FF\n"
                   "FILE_NAME_RUN=2\n"
                   "START_VIDEO_CANVAS=yes\n"
                   "PLAY_TYPE=random\n"
                   "LANGUAGE=2\n"
                   "SKIN_MAIN_WINDOW=0\n");
    // Skin 0 is read from res/pl0.bmp, so the folder has one.
    f.folder.write("res/pl0.bmp", f.folder.read("res/pl1.bmp"));
    ASSERT_TRUE(f.start());
    PlayerState &s = f.state();
    EXPECT_EQ(s.VolumeLevel, 3);
    // The file says 41 and this run is counted as well.
    EXPECT_EQ(s.LaunchCount, 42);
    EXPECT_EQ(s.ExtensionFilter, "*.mp3;*.velmot;*.flac");
    // The filter text keeps all three patterns, but an extension enters the list only when a ';'
    // closes its pattern, so .flac is missing here.
    EXPECT_EQ(s.Extensions, (QList<QByteArray>{".mp3", ".velmot"})) << "the last pattern lacks its ';'";
    EXPECT_EQ(s.PlaylistState, "WSMAXIMIZED");
    EXPECT_TRUE(f.playlistWindow().windowState() & Qt::WindowMaximized);
    EXPECT_EQ(s.PlaylistColor, 16711680u);
    EXPECT_EQ(s.PlaylistTextColor, 255u);
    // The lowest byte of a colour number is red and the third is blue. 0xFF0000 therefore gives a
    // blue background, and $0000FF, which is 255, gives red text.
    EXPECT_EQ(f.playlistWindow().trackList->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(f.playlistWindow().trackList->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(s.ScrollNames);
    EXPECT_TRUE(s.AutoShowVideo);
    EXPECT_EQ(s.PlayType, "RANDOM");
    EXPECT_EQ(s.LanguageIndex, 2);
    EXPECT_EQ(s.Texts[16], "Wiedergabeliste");
    // No lower limit is applied to the skin number: 0 is neither raised to 1 nor replaced by the
    // default, and it is written back as 0.
    EXPECT_EQ(s.SkinIndex, 0) << "taken as it stands";

    f.stop();
    const QByteArray file = f.folder.read("config.ini");
    // Every entry ends in a line break, so that a longer value beginning with the same characters
    // does not pass for the expected one.
    for (const char *line : {"; kept as it is\n", "[start]\n", "volume=3\n", "START_VELMOT=42\n",
                             "EXT_OPEN_VELMOT=*.mp3;*.velmot;*.flac\n", "MY_OWN_KEY=stays\n",
                             "PLAYLIST_WINDOW_STATE=WSMAXIMIZED\n",
                             "PLAYLIST_WINDOW_COLOR=16711680\n", "PLAYLIST_WINDOW_TEXT_COLOR=255\n",
                             "FILE_NAME_RUN=1\n", "START_VIDEO_CANVAS=1\n", "PLAY_TYPE=RANDOM\n",
                             "LANGUAGE=2\n", "SKIN_MAIN_WINDOW=0\n"})
        EXPECT_TRUE(file.contains(line)) << line << "\nin\n" << file.toStdString();
    EXPECT_EQ(file.count("volume="), 1) << "the key keeps its one line, whatever its case";
    // The search is case-sensitive: a hit would mean that the writer had added its own spelling
    // beside the user's "volume" line.
    EXPECT_EQ(file.count("VOLUME="), 0);
}

// Files on which a value came back otherwise after velmot wrote it back.
TEST(Settings, WhatIsReadIsWrittenBackSoThatItReadsTheSame)
{
    struct Case {
        const char *what;
        QByteArray file;
        // Selects the one value that is compared for this case.
        QByteArray PlayerState::*field;
    };
    const Case cases[] = {
        {"a quoted value in quotes", "[START]\nPLAY_TYPE=x\n[OPTIONS]\nPLAY_TYPE=\"'a'\"\n", &PlayerState::PlayType},
        {"blanks inside quotes", "[OPTIONS]\nPLAY_TYPE=\" a \"\n", &PlayerState::PlayType},
        {"a CR before the line end", "[START]\nPLAYLIST_WINDOW_STATE=ws\r\r\n", &PlayerState::PlaylistState},
        {"a quoted filter", "[START]\nEXT_OPEN_VELMOT='*.mp3;'\n", &PlayerState::ExtensionFilter},
    };
    for (const Case &c : cases) {
        TestFolder folder;
        folder.write("config.ini", c.file);
        // Opens a new IniFile each time, so the second state gets its values from the disk and not
        // from what the first object holds in memory.
        const auto read = [&](PlayerState &s) {
            s.Ini = std::make_unique<IniFile>(folder.path("config.ini"));
            ReadMainSettings(s);
            ReadPlaylistWindowSettings(s, QPoint(100, 100));
        };
        PlayerState first, second;
        read(first);
        // The two points are arbitrary, as no case compares them. The window state is passed on
        // exactly as it was read, because it comes from this argument and one of the cases is
        // about it.
        WriteRemainingSettings(first, {QPoint(1, 2), QPoint(3, 4), first.PlaylistState});
        read(second);
        // Only the agreement of both readings is checked, not what the first one makes of the
        // quotes, blanks or CR.
        EXPECT_EQ(second.*c.field, first.*c.field) << c.what << "\n" << folder.read("config.ini").toStdString();
    }
}

// 2147483647 is the largest 32-bit signed value, so counting one more run would overflow. The
// counter has to stay there both in memory and in the file.
TEST(Settings, TheLaunchCounterStopsAtItsLargestValue)
{
    TestFolder folder;
    folder.write("config.ini", "[START]\nSTART_VELMOT=2147483647\n");
    PlayerState s;
    s.Ini = std::make_unique<IniFile>(folder.path("config.ini"));
    ReadMainSettings(s);
    EXPECT_EQ(s.LaunchCount, INT32_MAX);
    WriteRemainingSettings(s, {QPoint(1, 2), QPoint(3, 4), "WSNORMAL"});
    EXPECT_TRUE(folder.read("config.ini").contains("START_VELMOT=2147483647\n"));
}

TEST(Settings, StateNamesAndVisibilityComeFromTheLiveWindows)
{
    PlayerFixture f;
    f.folder.write("config.ini",
                   "[START]\nPLAYLIST_WINDOW_STATE=WSFOO\nPLAYLIST_VISIBLE=1\n"
                   "LEFT_PLAYLIST_WINDOW=300\nTOP_PLAYLIST_WINDOW=310\n"
                   "WIDTH_PLAYLIST_WINDOW=400\nHEIGHT_PLAYLIST_WINDOW=250\n");
    ASSERT_TRUE(f.start());
    EXPECT_TRUE(f.playlistWindow().isVisible());
    EXPECT_EQ(f.playlistWindow().size(), QSize(400, 250));
    // An unknown state name is kept in memory as it was read. The file gets WSNORMAL at the close
    // all the same, since the name is then taken from the window itself.
    EXPECT_EQ(f.state().PlaylistState, "WSFOO");

    // The user moves things while the player runs.
    f.mainWindow().move(40, 50);
    f.playlistWindow().move(60, 70);
    f.playlistWindow().resize(333, 222);
    // The volume has no window to be read from here; the close takes it from the state.
    f.state().VolumeLevel = 6;
    f.stop();

    const QByteArray file = f.folder.read("config.ini");
    for (const char *line : {"PLAYLIST_WINDOW_STATE=WSNORMAL\n", "PLAYLIST_VISIBLE=1\n",
                             "LEFT_MAIN_WINDOW=40\n", "TOP_MAIN_WINDOW=50\n",
                             "LEFT_PLAYLIST_WINDOW=60\n", "TOP_PLAYLIST_WINDOW=70\n",
                             "WIDTH_PLAYLIST_WINDOW=333\n", "HEIGHT_PLAYLIST_WINDOW=222\n",
                             "VOLUME=6\n"})
        EXPECT_TRUE(file.contains(line)) << line << "\nin\n" << file.toStdString();
}

// The folder outlives the loop while the player is built anew in each round, so the count can pass
// from run to run only through config.ini. The first round finds no file and must write 1.
TEST(Settings, TheLaunchCounterGrowsByOneEachRun)
{
    TestFolder folder;
    for (int run = 1; run <= 3; ++run) {
        // The fakes are declared before the player and are therefore destroyed after it.
        RecordingMessageBoxes boxes;
        FakeMediaEngineFactory engines;
        ScriptedDialogs dialogs;
        FakePointerPosition pointer;
        FakeScreenSaver screenSaver;
        FakeClock clock;
        FakePowerControl power;
        FakeUrlOpener urls;
        DesktopPlayer player({folder.dir(), folder.dir()}, Services{boxes, engines, dialogs, pointer, screenSaver, clock, power, urls});
        ASSERT_TRUE(player.Start());
        player.mainWindow->close();
        player.Shutdown();
        EXPECT_TRUE(folder.read("config.ini").contains("START_VELMOT=" + QByteArray::number(run)));
    }
}

// A settings file that is there but cannot be read is said at the start,
// the run uses the defaults, and the file is never written, not even when it
// can be read by the close: this run's values are not the file's.
TEST(Settings, ASettingsFileThatCannotBeReadIsReportedAndNeverOverwritten)
{
    struct Case {
        const char *what;
        // Puts the unreadable config.ini in place; it has to run before the start, which is when
        // the file is read.
        std::function<void(TestFolder &)> make;
        const char *why;
    };
    const Case cases[] = {
        {"larger than the limit",
         [](TestFolder &folder) {
             // The two lines take 17 bytes and the filling 1048576, so the file is 17 bytes over 1
             // MiB. Apart from its size it is well formed, and a volume of 6 after the start would
             // show that it had been used.
             folder.write("config.ini", "[START]\nVOLUME=6\n" + QByteArray(1 << 20, ';'));
         },
         "It is larger than 1 MiB"},
        {"a folder", [](TestFolder &folder) { QDir().mkpath(folder.path("config.ini")); },
         "It is not a regular file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFixture f;
        c.make(f.folder);
        f.folder.write("playlist.velmot", "/music/a.mp3\r\n");
        ASSERT_TRUE(f.start());
        const QString name = f.folder.path("config.ini");
        ASSERT_EQ(f.boxes.Errors.size(), 1) << f.boxes.Errors.join('\n').toStdString();
        EXPECT_EQ(f.boxes.Errors[0], "Cannot read file \"" + name + "\". " + c.why +
                                         ". velmot starts with its default settings and leaves the file as it is.");
        EXPECT_EQ(f.state().VolumeLevel, 4);
        EXPECT_EQ(f.state().Tracks, QList<QByteArray>{"/music/a.mp3"}) << "the playlist loads all the same";

        // The user mends the file while the player runs.
        QDir(name).removeRecursively();
        // From here on the file could be read again, which must not lead the close to write to it.
        f.folder.write("config.ini", "[START]\nVOLUME=6\n");
        // Changes the playlist, to show that it is still saved when the settings are not.
        AddTrack(*f.player, "/music/b.mp3");
        f.stop();
        // One message from the start and a single one from the close, however many values the
        // close would have written.
        ASSERT_EQ(f.boxes.Errors.size(), 2);
        EXPECT_EQ(f.boxes.Errors[1], "Cannot replace file \"" + name + "\": it could not be read when velmot started.");
        EXPECT_EQ(f.folder.read("config.ini"), "[START]\nVOLUME=6\n");
        EXPECT_EQ(f.folder.read("playlist.velmot"), "/music/a.mp3\r\n/music/b.mp3\r\n");
        EXPECT_FALSE(f.player->mainWindow) << "the shutdown completed";
    }
}

TEST(Settings, AFailedSettingsWriteIsReportedAndThePlaylistStillSaved)
{
    PlayerFixture f;
    ASSERT_TRUE(f.start());
    AddTrack(*f.player, "/music/a.mp3");
    // A folder where config.ini should be: every write of it is refused.
    QDir().mkpath(f.folder.path("config.ini"));
    // config.ini did not exist at the start, so this run has no reading error, and the refusal is
    // first met here.
    f.stop();
    ASSERT_EQ(f.boxes.Errors.size(), 1) << "told once, not by each write of the close: "
                                        << f.boxes.Errors.join('\n').toStdString();
    EXPECT_EQ(f.boxes.Errors.first(), "Unable to write to " + f.folder.path("config.ini") + ".");
    EXPECT_EQ(f.folder.read("playlist.velmot"), "/music/a.mp3\r\n");
    EXPECT_FALSE(f.player->mainWindow) << "the shutdown completed";
}

TEST(Settings, AFailedPlaylistWriteIsReportedAndTheShutdownCompletes)
{
    PlayerFixture f;
    f.folder.write("playlist.velmot", "/music/a.mp3\r\n");
    ASSERT_TRUE(f.start());
    // The file is replaced by a folder while the player runs: it cannot be written.
    QFile::remove(f.folder.path("playlist.velmot"));
    // A folder of the same name makes the write fail whatever rights the user running the test
    // has.
    QDir().mkpath(f.folder.path("playlist.velmot"));
    f.stop();
    ASSERT_EQ(f.boxes.Errors.size(), 1);
    EXPECT_TRUE(f.boxes.Errors[0].contains("playlist.velmot")) << f.boxes.Errors[0].toStdString();
    // FILE_NAME_RUN is the last key a first run writes, so finding it shows that the writing got
    // to its end.
    EXPECT_TRUE(f.folder.read("config.ini").contains("FILE_NAME_RUN=1")) << "the settings are all written";
    EXPECT_FALSE(f.player->mainWindow);
}

// A saved place whose title bar no screen shows comes back wholly on the nearest screen.
TEST(ScreenPlaces, ATitleBarOffEveryScreenComesBack)
{
    // The screens stand side by side without a gap: the second begins at x = 1280, where the first
    // ends.
    const QRect left(0, 0, 1280, 800), right(1280, 0, 1920, 1080);
    const QSize main(530, 163);
    struct Case {
        const char *name;
        QPoint saved;
        QSize size;
        QList<QRect> screens;
        QPoint expected;
    };
    const Case cases[] = {
        {"on the screen", {100, 100}, main, {left}, {100, 100}},
        {"its title bar half off the left edge", {-200, 100}, main, {left}, {-200, 100}},
        {"far to the right", {5000, 100}, main, {left}, {750, 100}},
        {"above the top, as Wayland makes up", {-3, -30}, main, {left}, {0, 0}},
        {"below the bottom", {100, 790}, main, {left}, {100, 637}},
        {"on the second screen", {1500, 300}, main, {left, right}, {1500, 300}},
        {"on a screen since removed, to the right", {3400, 300}, main, {left, right}, {2670, 300}},
        {"larger than the screen", {-500, -500}, QSize(1500, 900), {left}, {0, 0}},
        {"no screen known", {5000, 5000}, main, {}, {5000, 5000}},
    };
    for (const Case &c : cases) EXPECT_EQ(VisiblePlace(c.saved, c.size, c.screens), c.expected) << c.name;
}

}  // namespace
