// The screens, piece by piece: every block of the frame against the block of
// the skin it must come from.
#include "mainwindow/Bitmaps.h"
#include "mainwindow/HitRects.h"
#include "FrameFixture.h"

#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

using namespace SkinSource;

// GoogleTest builds a new Frame for each test, so state changed in one test does not carry over
// into the next. A test sets the fields it needs through s(), draws with f.render, then compares
// blocks of f.frame() with blocks of f.skin, the source image.
class Frame : public ::testing::Test {
protected:
    void SetUp() override { f.startStill(); }
    void TearDown() override { f.stop(); }
    PlayerState &s() { return f.state(); }
    FrameFixture f;
};

// ---- Player screen: the play button

struct PlayCase {
    // Becomes the last part of the test's name through the lambda in the instantiation, so it must
    // be unique in the list and hold only letters, digits and underscores.
    const char *name;
    PlaybackState playState;
    int mouseX, mouseY;
    // Top left corner, in the skin, of the 36 by 36 block the button must show.
    Spot source;
};

class PlayButton : public Frame, public ::testing::WithParamInterface<PlayCase> {};

// The button's block starts at (171, 99) and is 36 pixels wide and high, so it covers x 171 to 206
// and y 99 to 134. Only the look inside that block is compared here.
TEST_P(PlayButton, ShowsTheLookOfThePlayStateAndTheMouse)
{
    const PlayCase &c = GetParam();
    s().PlayState = c.playState;
    f.render(MainScreen::Player, c.mouseX, c.mouseY);
    EXPECT_TRUE(SameBlock(f.frame(), {171, 99}, f.skin, c.source, 36, 36));
}

// The outermost pixels of the block do not count as hovered: x 171 and 206, y 99 and 134 give the
// normal look, while (172, 100) and (205, 133) give the hovered one. The hovered look lies 36 rows
// below the normal one, 196 against 160. Playing switches to column 434; paused shares column 0
// with stopped.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayButton,
    ::testing::Values(PlayCase{"stopped", PlaybackState::Stopped, 0, 0, {0, 160}},
                      PlayCase{"stopped_hovered", PlaybackState::Stopped, 172, 100, {0, 196}},
                      PlayCase{"stopped_far_corner_hovered", PlaybackState::Stopped, 205, 133, {0, 196}},
                      PlayCase{"left_border_line", PlaybackState::Stopped, 171, 116, {0, 160}},
                      PlayCase{"right_border_line", PlaybackState::Stopped, 206, 116, {0, 160}},
                      PlayCase{"top_border_line", PlaybackState::Stopped, 188, 99, {0, 160}},
                      PlayCase{"bottom_border_line", PlaybackState::Stopped, 188, 134, {0, 160}},
                      PlayCase{"playing", PlaybackState::Playing, 0, 0, {434, 160}},
                      PlayCase{"playing_hovered", PlaybackState::Playing, 188, 116, {434, 196}},
                      PlayCase{"playing_border_line", PlaybackState::Playing, 206, 116, {434, 160}},
                      PlayCase{"paused", PlaybackState::Paused, 0, 0, {0, 160}},
                      PlayCase{"paused_hovered", PlaybackState::Paused, 188, 116, {0, 196}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Player screen: every other button, hovered and not

struct ButtonCase {
    const char *name;
    Spot at;
    // Left edge of the button's looks in the skin. The normal look starts at row 160 of that
    // column and the hovered look at row 196.
    int column;
};

class PlayerButton : public Frame, public ::testing::WithParamInterface<ButtonCase> {};

// Walks the mouse over one button and compares its block after each move. For the pause button at
// (220, 99), the mouse at (238, 117) and (221, 100) lights it, while x 220 and x 255 at y 117 do
// not.
TEST_P(PlayerButton, IsHoveredOnlyWithTheMouseStrictlyInside)
{
    const ButtonCase &c = GetParam();
    f.render(MainScreen::Player, c.at.x + 18, c.at.y + 18);
    EXPECT_TRUE(SameBlock(f.frame(), c.at, f.skin, {c.column, 196}, 36, 36)) << "inside";
    f.render(MainScreen::Player, c.at.x + 1, c.at.y + 1);
    EXPECT_TRUE(SameBlock(f.frame(), c.at, f.skin, {c.column, 196}, 36, 36)) << "first pixel inside";
    f.render(MainScreen::Player, c.at.x, c.at.y + 18);
    EXPECT_TRUE(SameBlock(f.frame(), c.at, f.skin, {c.column, 160}, 36, 36)) << "on the left border";
    // The block is 36 wide, so offset 35 is its last column, which still belongs to the border.
    f.render(MainScreen::Player, c.at.x + 35, c.at.y + 18);
    EXPECT_TRUE(SameBlock(f.frame(), c.at, f.skin, {c.column, 160}, 36, 36)) << "on the right border";
    // The point (0, 0) lies outside the listed buttons; the nearest one starts at (10, 13). This
    // also shows that a lit button goes back to normal in a later frame.
    f.render(MainScreen::Player, 0, 0);
    EXPECT_TRUE(SameBlock(f.frame(), c.at, f.skin, {c.column, 160}, 36, 36)) << "mouse elsewhere";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerButton,
                         ::testing::Values(ButtonCase{"volume_down", {10, 13}, 252},
                                           ButtonCase{"volume_up", {103, 13}, 288},
                                           ButtonCase{"pause", {220, 99}, 36},
                                           ButtonCase{"previous", {269, 99}, 72},
                                           ButtonCase{"next", {318, 99}, 108},
                                           ButtonCase{"add_tracks", {367, 99}, 144},
                                           ButtonCase{"playlist", {416, 99}, 180},
                                           ButtonCase{"menu", {465, 99}, 216}),
                         [](const auto &info) { return std::string(info.param.name); });

// Guards against a hover that spills over: the neighbours on both sides, play at x 171 and
// previous at x 269, must keep row 160, and so must a button in the other row.
TEST_F(Frame, OneHoveredButtonLeavesTheOthersNormal)
{
    f.render(MainScreen::Player, 237, 116);  // the pause button
    EXPECT_TRUE(SameBlock(f.frame(), {220, 99}, f.skin, {36, 196}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {171, 99}, f.skin, {0, 160}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {269, 99}, f.skin, {72, 160}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {10, 13}, f.skin, {252, 160}, 36, 36));
}

// A maximize asked for by the window system is undone: the window keeps its one size.
TEST_F(Frame, TheMainWindowDoesNotStayMaximized)
{
    // The window has to be shown first: windowHandle() further down is null until a native window
    // exists.
    f.mainWindow().show();
    f.mainWindow().setWindowState(Qt::WindowMaximized);
    // The events are run so that the window's answer to the state change has taken place before
    // the checks below.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.mainWindow().windowState() & Qt::WindowMaximized);
    EXPECT_EQ(f.mainWindow().size(), QSize(530, 139));
    EXPECT_FALSE(f.mainWindow().windowFlags() & Qt::WindowMaximizeButtonHint) << "no button offers it";

    // A Wayland title bar draws a maximize button all the same and asks the
    // compositor itself. The window must be free to take the size that comes
    // with the state (a fixed size there breaks the protocol, and the
    // compositor ends the connection), and have its one size again after.
    f.mainWindow().windowHandle()->setWindowStates(Qt::WindowMaximized);
    // No events are processed between the request and this check, so the size limit must already
    // be lifted when setWindowStates returns. Lifting it later from a queued event would fail
    // here.
    EXPECT_GT(f.mainWindow().maximumWidth(), 530) << "held at its size while the compositor maximizes";
    // qWaitFor keeps processing events until the condition holds or five seconds have passed. Both
    // parts are needed, because the state can be cleared before the maximum size is set back.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !(f.mainWindow().windowState() & Qt::WindowMaximized) && f.mainWindow().maximumSize() == QSize(530, 139);
    }, 5000)) << "the state undone and the size fixed again";
    EXPECT_EQ(f.mainWindow().size(), QSize(530, 139));
}

TEST_F(Frame, ThePlayerScreenStandsOnItsBackgroundWithThePictureOfArtIndex)
{
    // The four pictures stand side by side in the skin from row 232, each 68 pixels wide, so
    // picture 3 comes from x 204.
    for (uint8_t art = 0; art < 4; ++art) {
        s().ArtIndex = art;
        f.render(MainScreen::Player);
        EXPECT_TRUE(SameBlock(f.frame(), {40, 64}, f.skin, {68 * art, 232}, 68, 68)) << "picture " << int(art);
    }
    // Stretches no piece covers.
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.skin, {0, 0}, 530, 13));
    // The ten columns left of the volume down button, which starts at x 10.
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.skin, {0, 0}, 10, 139));
    // The button row ends at y 134, so rows 135 to 138 at the bottom are bare background.
    EXPECT_TRUE(SameBlock(f.frame(), {0, 135}, f.skin, {0, 135}, 530, 4));
    // Columns 513 to 529. The last progress cell ends at x 509 and the name's box must stop before
    // 513, so nothing may be drawn here.
    EXPECT_TRUE(SameBlock(f.frame(), {513, 0}, f.skin, {513, 0}, 17, 139));
}

// ---- The bars

struct BarCase {
    const char *name;
    // Numbers of lit cells: volume runs from 0 to 7 and progress from 0 to 50.
    int volume, progress;
};

class Bars : public Frame, public ::testing::WithParamInterface<BarCase> {};

// Cell i is lit when i is below the level. With volume 4, cells 0 to 3 at x 51, 58, 65 and 72 are
// lit and the cell at x 79 is dark. The lit look lies 8 rows below the dark one in the skin, which
// is one cell height.
TEST_P(Bars, LightOneCellPerStepFromTheLeft)
{
    const BarCase &c = GetParam();
    s().VolumeLevel = c.volume;
    s().Progress = c.progress;
    f.render(MainScreen::Player);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(SameBlock(f.frame(), {51 + 7 * i, 27}, f.skin, i < c.volume ? Spot{324, 168} : Spot{324, 160},
                              5, 8))
            << "volume cell " << i;
    // Cells are 5 wide and repeat every 7 pixels, so the last one, cell 49, starts at 162 + 343 =
    // 505.
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(SameBlock(f.frame(), {162 + 7 * i, 70}, f.skin,
                              i < c.progress ? Spot{329, 168} : Spot{329, 160}, 5, 8))
            << "progress cell " << i;
    // The two-pixel gaps between cells are background.
    EXPECT_TRUE(SameBlock(f.frame(), {56, 27}, f.skin, {56, 27}, 2, 8));
    // Cell 49 covers x 505 to 509, so x 510 is the first column after the bar. A bar drawn as one
    // solid strip would show up here and in the check above.
    EXPECT_TRUE(SameBlock(f.frame(), {510, 70}, f.skin, {510, 70}, 2, 8));
}

// The cases hold both ends of each range and the values next to them, where a count that is off by
// one shows.
INSTANTIATE_TEST_SUITE_P(Cases, Bars,
                         ::testing::Values(BarCase{"empty", 0, 0}, BarCase{"one_each", 1, 1},
                                           BarCase{"middle", 4, 23}, BarCase{"almost_full", 6, 49},
                                           BarCase{"full", 7, 50}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- The indicators

struct IndicatorCase {
    const char *name;
    const char *playType;
    // Goes into VideoAttachResult. Of the values tried here, only 0 lets the video indicator light
    // up under the mouse.
    int videoResult;
    int mouseX, mouseY;
    // Expected skin corners of the three 13 by 9 indicators. A lit look lies 9 rows below its dark
    // one: row 169 against 160.
    Spot circle, random, video;
};

class Indicators : public Frame, public ::testing::WithParamInterface<IndicatorCase> {};

// The first two indicators follow PlayType alone, while the third needs both a zero
// VideoAttachResult and the mouse inside it. All three are compared in each case, so a change to
// one that disturbs another is caught.
TEST_P(Indicators, ShowThePlayOrderAndTheVideoWindowSwitch)
{
    const IndicatorCase &c = GetParam();
    s().PlayType = c.playType;
    s().VideoAttachResult = c.videoResult;
    f.render(MainScreen::Player, c.mouseX, c.mouseY);
    EXPECT_TRUE(SameBlock(f.frame(), {482, 52}, f.skin, c.circle, 13, 9)) << "CIRCLE";
    EXPECT_TRUE(SameBlock(f.frame(), {497, 52}, f.skin, c.random, 13, 9)) << "RANDOM";
    EXPECT_TRUE(SameBlock(f.frame(), {467, 52}, f.skin, c.video, 13, 9)) << "video";
}

// The video indicator covers x 467 to 479. The mouse at 473 lights it when the result is 0, but at
// 479, its last column, it stays dark. Results 1 and -5 keep it dark even with the mouse inside,
// and a play type other than CIRCLE or RANDOM leaves both order indicators dark.
INSTANTIATE_TEST_SUITE_P(
    Cases, Indicators,
    ::testing::Values(
        IndicatorCase{"circle", "CIRCLE", 1, 0, 0, {334, 169}, {347, 160}, {360, 160}},
        IndicatorCase{"random", "RANDOM", 1, 0, 0, {334, 160}, {347, 169}, {360, 160}},
        IndicatorCase{"neither", "OTHER", 1, 0, 0, {334, 160}, {347, 160}, {360, 160}},
        IndicatorCase{"video_hovered", "CIRCLE", 0, 473, 56, {334, 169}, {347, 160}, {360, 169}},
        IndicatorCase{"video_hovered_without_a_picture", "CIRCLE", 1, 473, 56, {334, 169}, {347, 160}, {360, 160}},
        IndicatorCase{"video_failed_attach", "CIRCLE", -5, 473, 56, {334, 169}, {347, 160}, {360, 160}},
        IndicatorCase{"video_border_line", "CIRCLE", 0, 479, 56, {334, 169}, {347, 160}, {360, 160}},
        IndicatorCase{"video_not_hovered", "RANDOM", 0, 0, 0, {334, 160}, {347, 169}, {360, 160}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Texts

TEST_F(Frame, PlayerTextsAreWrittenInTheSkinsColour)
{
    s().CurrentFile = "/music/WWWWWWWW.mp3";
    // Positions are held in days, so 0.5 stands for twelve hours.
    s().PositionDays = 0.5;
    f.render(MainScreen::Player);
    // The skin at the same spot serves as the background to compare with, so that the pixels of
    // the writing can be told from it.
    EXPECT_INK(InkIn(f.frame(), QRect(162, 20, 200, 14), f.skin, {162, 20}, FrameFixture::TextColor), "the name");
    EXPECT_INK(InkIn(f.frame(), QRect(162, 50, 200, 14), f.skin, {162, 50}, FrameFixture::TextColor), "the time");
    // The name's box covers rows 20 to 33 and the time's box rows 50 to 63; rows 36 to 47 between
    // them must still be plain background.
    EXPECT_TRUE(SameBlock(f.frame(), {162, 36}, f.skin, {162, 36}, 200, 12)) << "nothing between the two lines";
}

TEST_F(Frame, AWideNameStaysInsideItsBox)
{
    // 44 Chinese characters: each twice as wide as a letter of the face.
    s().CurrentFile = "/music/" + QString(44, QChar(0x6F22)).toUtf8() + ".mp3";
    // Without scrolling the name stands still at the start of its box, so the overlong end always
    // falls on the right side, where the check looks.
    s().ScrollNames = false;
    f.render(MainScreen::Player);
    // Without this check the next one would also pass if the name were not drawn at all.
    EXPECT_GT(InkIn(f.frame(), QRect(162, 20, 300, 14), f.skin, {162, 20}, FrameFixture::TextColor).inked, 20)
        << "the name is drawn";
    EXPECT_TRUE(SameBlock(f.frame(), {513, 20}, f.skin, {513, 20}, FrameWidth - 513, 14)) << "not past its box";
}

// Words are laid out once and drawn again from the layout: they must land on
// the very pixels that drawing the text itself gives, whatever the text.
TEST_F(Frame, LaidOutWordsLandWhereDrawnTextLands)
{
    // A plain name, one with characters that a rich text layout would take for markup, one with
    // UTF-8 beyond ASCII, and one wide enough to reach the clip. None holds a slash, because the
    // text expected below is the name alone, without the /m/ in front.
    const QList<QByteArray> names = {"song.mp3", "<b>not bold &amp; <i>no markup.mp3", "\xC3\x84gypten \xE6\xBC\xA2\xE5\xAD\x97.wav",
                                     "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"};
    s().ScrollNames = false;
    for (const QByteArray &name : names) {
        s().CurrentFile.clear();
        // The frame with no name is the ground on which the expected text is painted. The deep
        // copy keeps it from changing when later renders draw into the frame.
        const QImage empty = f.render(MainScreen::Player).copy();
        s().CurrentFile = "/m/" + name;
        for (int again = 0; again < 2; ++again) {  // laid out, then drawn from the kept layout
            const QImage &frame = f.render(MainScreen::Player);
            // A fresh copy for each round, so that the expected text is painted once on a clean
            // ground and not over the text of the round before.
            QImage expected = empty.copy();
            QPainter painter(&expected);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setFont(FrameFont());
            painter.setPen(QPen(QColor(FrameFixture::TextColor), 1));
            // The clip ends at the right edge of the name's hit rectangle. Without it the expected
            // image would show the long name running on past the box.
            painter.setClipRect(QRect(Screen::NameText.x, Screen::NameText.y,
                                      Hit::FileName.right - Screen::NameText.x, 14));
            // drawText takes the baseline, not the top of the text, so the font's ascent is added
            // to the top of the box.
            painter.drawText(QPoint(Screen::NameText.x, Screen::NameText.y + painter.fontMetrics().ascent()),
                             QString::fromUtf8(name));
            painter.end();
            // An empty rectangle means that no pixel differs, in both the first round and the one
            // that reuses the layout.
            EXPECT_EQ(ChangedRect(frame, expected), QRect()) << name.toStdString() << (again ? " (kept layout)" : "");
        }
    }
}

// ---- Menu screen

TEST_F(Frame, TheMenuScreenWithoutTheMouseShowsBackgroundPictureAndBackButton)
{
    // Picture 2 starts at 68 * 2 = 136 in the skin, the x expected below.
    s().ArtIndex = 2;
    f.render(MainScreen::Menu);
    // The menu's background starts at skin row 300, so frame row y shows skin row 300 + y. The
    // checks below use the same shift, such as 35 to 335.
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.skin, {0, 300}, 530, 35));
    EXPECT_TRUE(SameBlock(f.frame(), {26, 35}, f.skin, {136, 232}, 68, 68));
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, f.skin, {470, 160}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {236, 35}, f.skin, {236, 335}, 68, 68)) << "settings button in the background";
    EXPECT_TRUE(SameBlock(f.frame(), {341, 35}, f.skin, {341, 335}, 68, 68)) << "about button in the background";
    // Columns 0 to 25 and rows 32 to 105, where the left line of the hover frame at x 23 would be
    // seen if it were drawn.
    EXPECT_TRUE(SameBlock(f.frame(), {0, 32}, f.skin, {0, 332}, 26, 74)) << "no frame around the picture";
}

// The picture covers x 26 to 93 and y 35 to 102. The lines run at x 23 and 96 and at y 32 and 105,
// which leaves two free pixels on each side. The checks also look just outside the right and
// bottom lines, where a rectangle drawn one pixel too large would show.
TEST_F(Frame, TheFrameAroundThePictureRunsTwoPixelsClearOfIt)
{
    f.render(MainScreen::Menu, 60, 70);
    const QRgb pen = FrameFixture::TextColor;
    for (int y = 32; y <= 105; ++y) {
        EXPECT_EQ(f.frame().pixel(23, y), pen) << "left line, y " << y;
        EXPECT_EQ(f.frame().pixel(96, y), pen) << "right line, y " << y;
    }
    for (int x = 23; x <= 96; ++x) {
        EXPECT_EQ(f.frame().pixel(x, 32), pen) << "top line, x " << x;
        EXPECT_EQ(f.frame().pixel(x, 105), pen) << "bottom line, x " << x;
    }
    EXPECT_TRUE(SameBlock(f.frame(), {97, 32}, f.skin, {97, 332}, 1, 74)) << "no line at x 97";
    EXPECT_TRUE(SameBlock(f.frame(), {23, 106}, f.skin, {23, 406}, 74, 1)) << "no line at y 106";
    EXPECT_TRUE(SameBlock(f.frame(), {24, 33}, f.skin, {24, 333}, 2, 72)) << "the gap left of the picture";
    EXPECT_TRUE(SameBlock(f.frame(), {26, 35}, f.skin, {68 * s().ArtIndex, 232}, 68, 68));

    // The picture starts at x 26, so x 25 is one pixel outside it and the frame must be gone
    // again.
    f.render(MainScreen::Menu, 25, 70);  // on the hover rectangle's border line
    EXPECT_TRUE(SameBlock(f.frame(), {23, 32}, f.skin, {23, 332}, 1, 74));
}

struct MenuHoverCase {
    const char *name;
    int mouseX, mouseY;
    // Where the button is on the frame, and where its look is in the skin. For settings and about
    // the normal look is simply the background, so its source is the same x with y moved down by
    // 300.
    Spot at, source;
    // Both width and height: 68 for the picture buttons and 36 for the back button.
    int size;
};

class MenuHover : public Frame, public ::testing::WithParamInterface<MenuHoverCase> {};

TEST_P(MenuHover, DrawsTheHoveredLookOverTheBackground)
{
    const MenuHoverCase &c = GetParam();
    f.render(MainScreen::Menu, c.mouseX, c.mouseY);
    EXPECT_TRUE(SameBlock(f.frame(), c.at, f.skin, c.source, c.size, c.size));
}

// The large buttons react over their whole block: settings is lit at its first pixel (236, 35) and
// about at its last (408, 102), while x 235 and x 409 are already outside. The back button follows
// the rule of the player's buttons instead: its block ends at x 500, and that last column does not
// light it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuHover,
    ::testing::Values(MenuHoverCase{"settings", 270, 70, {236, 35}, {340, 232}, 68},
                      MenuHoverCase{"settings_first_pixel", 236, 35, {236, 35}, {340, 232}, 68},
                      MenuHoverCase{"settings_border_line", 235, 70, {236, 35}, {236, 335}, 68},
                      MenuHoverCase{"about", 375, 70, {341, 35}, {408, 232}, 68},
                      MenuHoverCase{"about_last_pixel", 408, 102, {341, 35}, {408, 232}, 68},
                      MenuHoverCase{"about_border_line", 409, 70, {341, 35}, {341, 335}, 68},
                      MenuHoverCase{"back", 482, 68, {465, 51}, {470, 196}, 36},
                      MenuHoverCase{"back_border_line", 500, 68, {465, 51}, {470, 160}, 36}),
    [](const auto &info) { return std::string(info.param.name); });

// The hovered look comes from (272, 232) in the skin and stands at (131, 35) on the frame. The
// text covers its upper part, so the plain comparison starts 17 rows down, at 52 and 249, and
// takes the 51 rows that remain.
TEST_F(Frame, TheSleepStateIsWrittenOverTheHoveredSleepButton)
{
    // Entry 4 is the text for off and entry 5 the one for on. They must differ in looks, or the
    // comparison after SleepActive is set could not tell them apart.
    s().Texts[4] = "OFF";
    s().Texts[5] = "ON";
    f.render(MainScreen::Menu, 165, 70);
    // Below the text line the hovered look shows unchanged.
    EXPECT_TRUE(SameBlock(f.frame(), {131, 52}, f.skin, {272, 249}, 68, 51));
    EXPECT_INK(InkIn(f.frame(), QRect(134, 37, 30, 14), f.skin, {275, 234}, FrameFixture::TextColor), "OFF");
    // Copied because the next render replaces the frame's pixels.
    const QImage off = f.frame().copy(134, 37, 30, 14);
    s().SleepActive = true;
    f.render(MainScreen::Menu, 165, 70);
    EXPECT_NE(f.frame().copy(134, 37, 30, 14), off) << "the other text while the timer runs";

    f.render(MainScreen::Menu, 130, 70);  // on the border line: the background's own look
    EXPECT_TRUE(SameBlock(f.frame(), {131, 52}, f.skin, {131, 352}, 68, 51));
}

// ---- About screen

TEST_F(Frame, TheAboutScreenComesFromTheAboutImage)
{
    // This screen is compared with f.menu, an image of its own, not with the skin.
    f.render(MainScreen::About);
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.menu, {0, 0}, 242, 139));
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, f.menu, {0, 139}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {242, 74}, f.menu, {72, 139}, 58, 58));
    EXPECT_TRUE(SameBlock(f.frame(), {321, 74}, f.menu, {130, 139}, 58, 58));
    f.render(MainScreen::About, 482, 68);
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, f.menu, {36, 139}, 36, 36));
    // The hovered looks of the two links lie 116 pixels to the right of the normal ones: 72 to 188
    // and 130 to 246. The link without the mouse must stay normal.
    f.render(MainScreen::About, 270, 100);
    EXPECT_TRUE(SameBlock(f.frame(), {242, 74}, f.menu, {188, 139}, 58, 58));
    EXPECT_TRUE(SameBlock(f.frame(), {321, 74}, f.menu, {130, 139}, 58, 58));
    // The right link covers x 321 to 378 and its last column counts as inside, so 378 lights it
    // and 379 does not.
    f.render(MainScreen::About, 378, 130);
    EXPECT_TRUE(SameBlock(f.frame(), {321, 74}, f.menu, {246, 139}, 58, 58));
    f.render(MainScreen::About, 379, 100);  // the right link's border line
    EXPECT_TRUE(SameBlock(f.frame(), {321, 74}, f.menu, {130, 139}, 58, 58));
}

// For each skin the about screen is drawn first and the settings screen after it, in that order,
// so that a black pen left over from the about lines would show up in the settings text.
TEST(AboutLines, AreBlackUnderEverySkinAndTheSkinsColourComesBack)
{
    PlayerFixture f;  // the shipped skins
    // The rest needs a running player, so a failed start ends the test here.
    ASSERT_TRUE(f.start());
    PlayerState &s = f.state();
    for (int skin = 1; skin <= 3; ++skin) {
        s.SkinIndex = skin;
        // The new index alone is not enough: the skin has to be loaded before its pixel is read as
        // the text colour.
        f.mainWindow().LoadSkin();
        const QRgb textColor = s.SkinBitmap.pixel(529, 299);
        s.ActiveScreen = MainScreen::About;
        // A position outside the window, so that no hovered look disturbs the comparison.
        s.MouseX = s.MouseY = -1;
        f.mainWindow().RenderFrame();
        // A reference, not a copy: after the second RenderFrame below it shows the settings
        // screen.
        const QImage &frame = s.FrameBitmap;
        for (int top : {7, 30})
            EXPECT_INK(InkIn(frame, QRect(242, top, 120, 14), s.MenuBitmap, {242, top}, 0xFF000000u),
                       "skin " << skin << ", line at " << top);
        s.ActiveScreen = MainScreen::Settings;
        f.mainWindow().RenderFrame();
        // The settings background starts at skin row 439, so the text's row 93 is compared with
        // row 439 + 93.
        EXPECT_INK(InkIn(frame, QRect(140, 93, 60, 14), s.SkinBitmap, {140, 439 + 93}, textColor),
                   "skin " << skin << ", settings");
    }
    f.stop();
}

// ---- Settings screen

TEST_F(Frame, TheSettingsScreenHoversItsTwoButtons)
{
    s().Texts[2] = "x";  // the label before the association button, kept short of it
    f.render(MainScreen::Settings);
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.skin, {0, 439}, 336, 5));
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, f.skin, {398, 160}, 36, 36));
    EXPECT_TRUE(SameBlock(f.frame(), {336, 5}, f.skin, {324, 196}, 36, 36));
    f.render(MainScreen::Settings, 482, 68);
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, f.skin, {398, 196}, 36, 36));
    f.render(MainScreen::Settings, 353, 22);
    EXPECT_TRUE(SameBlock(f.frame(), {336, 5}, f.skin, {360, 196}, 36, 36));
    // The button covers x 336 to 371, so 371 is its last column and gives the normal look.
    f.render(MainScreen::Settings, 371, 22);
    EXPECT_TRUE(SameBlock(f.frame(), {336, 5}, f.skin, {324, 196}, 36, 36));
}

TEST_F(Frame, TheSettingsScreenWritesTheSelectedExtensionAndNothingWithoutOne)
{
    s().Extensions = {".mp3", ".mkv"};
    s().AssocIndex = 1;
    f.render(MainScreen::Settings);
    EXPECT_INK(InkIn(f.frame(), QRect(23, 15, 30, 14), f.skin, {23, 454}, FrameFixture::TextColor), ".mkv");
    // Index 2 is one past the end of the two entries and -1 selects nothing. Index 0 comes last
    // because the list is emptied for it, which would spoil the test of index 2.
    for (int index : {2, -1, 0}) {
        if (index == 0) s().Extensions.clear();
        s().AssocIndex = index;
        f.render(MainScreen::Settings);
        EXPECT_TRUE(SameBlock(f.frame(), {23, 15}, f.skin, {23, 454}, 60, 14)) << "index " << index;
    }
}

TEST_F(Frame, TheVideoSwitchShowsItsState)
{
    // The two texts are chosen by how many pixels they cover, so the check can tell not only that
    // the label changes but also which state shows which text.
    s().Texts[4] = "----";
    s().Texts[5] = "####";
    s().AutoShowVideo = false;
    const QImage off = f.render(MainScreen::Settings).copy(23, 54, 40, 14);
    s().AutoShowVideo = true;
    const QImage on = f.render(MainScreen::Settings).copy(23, 54, 40, 14);
    EXPECT_NE(off, on);
    // Row 493 is the settings background's start, 439, plus the label's row 54.
    EXPECT_GT(InkIn(on, on.rect(), f.skin, {23, 493}, FrameFixture::TextColor).inked,
              InkIn(off, off.rect(), f.skin, {23, 493}, FrameFixture::TextColor).inked)
        << "#### covers more than ----";
}

// ---- The screen number

TEST_F(Frame, AnUnknownScreenDrawsNothing)
{
    const QImage before = f.render(MainScreen::Player).copy();
    // On the player screen this mouse position would light the play button, so an unknown number
    // that fell back to that screen would change the frame.
    f.render(MainScreen(9), 188, 116);
    EXPECT_EQ(f.frame(), before);
}

TEST_F(Frame, TheMouseIsRecordedAndForgottenWhenItLeaves)
{
    EXPECT_TRUE(f.mainWindow().hasMouseTracking()) << "moves without a button held are reported";
    // The local and the global position differ by 100 in both directions, so recording the wrong
    // one fails the checks below.
    QMouseEvent move(QEvent::MouseMove, QPointF(188, 116), QPointF(288, 216), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&f.mainWindow(), &move);
    EXPECT_EQ(s().MouseX, 188);
    EXPECT_EQ(s().MouseY, 116);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&f.mainWindow(), &leave);
    s().ActiveScreen = MainScreen::Player;
    // The tick is run directly because f.render is given a mouse position of its own, which would
    // hide what the leave event left behind.
    FrameTick(*f.player);
    EXPECT_TRUE(SameBlock(f.frame(), {171, 99}, f.skin, {0, 160}, 36, 36)) << "no button stays lit after the pointer left";
}

}  // namespace

namespace {

TEST(PresentedFrame, TheChangedRectangleBoundsEveryDifferentPixel)
{
    const QImage base = NoiseImage(530, 139, 7);
    struct Case {
        const char *what;
        QList<QPoint> changed;
        QRect expected;
    };
    // The expected rectangles include both corner points. For the pixels (10, 100) and (300, 5)
    // the left edge comes from one and the top from the other. In the last case the leftmost pixel
    // lies below the first changed row, so a search that took its left edge from that row would
    // give 400 instead of 3.
    const Case cases[] = {
        {"nothing", {}, QRect()},
        {"the first pixel", {{0, 0}}, QRect(0, 0, 1, 1)},
        {"the last pixel", {{529, 138}}, QRect(529, 138, 1, 1)},
        {"two far apart", {{10, 100}, {300, 5}}, QRect(QPoint(10, 5), QPoint(300, 100))},
        {"a row's ends", {{0, 50}, {529, 50}}, QRect(0, 50, 530, 1)},
        {"left in a lower row than right", {{400, 20}, {3, 30}, {200, 25}}, QRect(QPoint(3, 20), QPoint(400, 30))},
    };
    for (const Case &c : cases) {
        QImage after = base.copy();
        // Inverting the colour bits makes the pixel differ whatever the noise held there, and the
        // alpha is set back to opaque.
        for (const QPoint &p : c.changed) after.setPixel(p, ~after.pixel(p) | 0xFF000000u);
        EXPECT_EQ(ChangedRect(base, after), c.expected) << c.what;
    }
}

TEST(PresentedFrame, TheChangedRectangleLooksOnlyInsideItsArea)
{
    const QImage base = NoiseImage(530, 139, 7);
    QImage after = base.copy();
    for (const QPoint p : {QPoint(5, 5), QPoint(150, 40), QPoint(220, 60), QPoint(500, 130)})
        after.setPixel(p, ~after.pixel(p) | 0xFF000000u);
    // The area covers x 100 to 299 and y 20 to 79, so the changes at (5, 5) and (500, 130) must
    // not widen the result.
    EXPECT_EQ(ChangedRect(base, after, QRect(100, 20, 200, 60)), QRect(QPoint(150, 40), QPoint(220, 60)));
    EXPECT_EQ(ChangedRect(base, after, QRect(300, 0, 100, 139)), QRect()) << "nothing differs there";
    // This area reaches past the image's last pixel (529, 138), so it must be cut to the image
    // before any pixel is read.
    EXPECT_EQ(ChangedRect(base, after, QRect(490, 120, 100, 100)), QRect(500, 130, 1, 1)) << "cut at the edge";
}

// A tick draws only what differs from the frame before: whatever changes
// from tick to tick, the frame must equal the same state drawn whole.
TEST_F(Frame, AFrameDrawnInPartsEqualsTheSameFrameDrawnWhole)
{
    const QByteArray longName = "/music/" + QByteArray(80, 'W') + " and a long tail.mp3";
    // The steps run in order on one state, and later ones build on earlier ones: the two scrolling
    // steps need the long name set before them. Moving or removing a step changes which pair of
    // frames is compared. The last step alters a skin pixel directly, without loading a skin, and
    // the change must still reach the frame.
    const struct {
        const char *what;
        std::function<void(PlayerState &)> change;
        MainScreen screen;
        int x, y;
    } steps[] = {
        {"first frame", [](PlayerState &) {}, MainScreen::Player, -1, -1},
        {"same again", [](PlayerState &) {}, MainScreen::Player, -1, -1},
        {"hover play", [](PlayerState &) {}, MainScreen::Player, 190, 118},
        {"hover leaves", [](PlayerState &) {}, MainScreen::Player, -1, -1},
        {"a name", [](PlayerState &s) { s.CurrentFile = "/m/a name.mp3"; }, MainScreen::Player, -1, -1},
        {"a shorter name", [](PlayerState &s) { s.CurrentFile = "/m/b.mp3"; }, MainScreen::Player, -1, -1},
        {"a long name scrolls", [&](PlayerState &s) { s.CurrentFile = longName; }, MainScreen::Player, -1, -1},
        {"scrolled on", [](PlayerState &s) { s.ScrollTicks += 40; }, MainScreen::Player, -1, -1},
        {"scrolled on more", [](PlayerState &s) { s.ScrollTicks += 170; }, MainScreen::Player, -1, -1},
        {"playing, a time", [](PlayerState &s) {
             s.PlayState = PlaybackState::Playing;
             // Times are fractions of a day: 75 seconds of the 86400 in a day, and a length of one
             // hour.
             s.PositionDays = 75.0 / 86400;
             s.DurationDays = 3600.0 / 86400;
         }, MainScreen::Player, -1, -1},
        {"a later time and progress", [](PlayerState &s) {
             s.PositionDays = 1800.0 / 86400;
             // Half of the 50 cells, to go with 1800 seconds of an hour. The test sets it by hand
             // along with the position.
             s.Progress = 25;
         }, MainScreen::Player, -1, -1},
        {"volume down, random", [](PlayerState &s) {
             s.VolumeLevel = 2;
             s.PlayType = PlayTypeRandom;
         }, MainScreen::Player, 480, 65},
        {"another picture", [](PlayerState &s) { s.ArtIndex = (s.ArtIndex + 1) % 4; }, MainScreen::Player, -1, -1},
        {"paused", [](PlayerState &s) { s.PlayState = PlaybackState::Paused; }, MainScreen::Player, 190, 118},
        {"menu", [](PlayerState &) {}, MainScreen::Menu, -1, -1},
        {"menu hovered", [](PlayerState &) {}, MainScreen::Menu, 330, 80},
        {"about", [](PlayerState &) {}, MainScreen::About, -1, -1},
        {"settings", [](PlayerState &) {}, MainScreen::Settings, -1, -1},
        {"another extension", [](PlayerState &s) { s.AssocIndex = 1; }, MainScreen::Settings, -1, -1},
        {"no extension", [](PlayerState &s) { s.AssocIndex = -1; }, MainScreen::Settings, -1, -1},
        {"back to the player", [](PlayerState &s) { s.CurrentFile.clear(); }, MainScreen::Player, -1, -1},
        {"the skin's pixels change", [](PlayerState &s) { s.SkinBitmap.setPixel(200, 5, 0xFF123456u); }, MainScreen::Player, -1, -1},
    };
    // Set before the first step, since the steps that raise ScrollTicks only move the long name
    // while scrolling is on.
    s().ScrollNames = true;
    for (const auto &step : steps) {
        step.change(s());
        // Drawn on top of the step before, so parts wrongly taken as unchanged still show old
        // pixels. The copy keeps this result while the same state is drawn again.
        const QImage inParts = f.render(step.screen, step.x, step.y).copy();
        // Drops the memory of the last frame, so the next render has nothing to compare with and
        // draws the whole.
        f.mainWindow().ForgetDrawnFrame();
        const QImage &whole = f.render(step.screen, step.x, step.y);
        EXPECT_EQ(ChangedRect(inParts, whole), QRect()) << step.what;
    }
}

// What reaches the display, not only what was composed: after every tick the
// window's pixels are the frame's, though only changed parts were sent.
TEST_F(Frame, TheWindowShowsEveryComposedFrameThoughOnlyChangesAreSent)
{
    // Without a shown window there would be nothing on the screen to grab.
    f.mainWindow().show();
    // Runs the pending paint events first, then reads the window's pixels back from the screen.
    // The conversion is needed because images in different formats do not compare as equal.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return f.mainWindow().screen()->grabWindow(f.mainWindow().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const struct {
        MainScreen screen;
        int x, y;
        const char *currentFile;
    } steps[] = {
        {MainScreen::Player, -1, -1, ""},
        {MainScreen::Player, -1, -1, ""},                  // the same frame again
        {MainScreen::Player, 190, 118, ""},                // hovering the play button
        {MainScreen::Player, -1, -1, "/m/a name.mp3"},     // a name and no hover
        {MainScreen::Player, 480, 65, "/m/another.mp3"},   // far apart changes in one tick
        {MainScreen::Menu, -1, -1, "/m/another.mp3"},    // another screen
        {MainScreen::Player, -1, -1, "/m/another.mp3"},
    };
    for (const auto &step : steps) {
        s().CurrentFile = step.currentFile;
        f.render(step.screen, step.x, step.y);
        // The whole window is compared, not just the part that changed, so a region that should
        // have been sent but was left out shows as old pixels.
        EXPECT_EQ(shown(), f.frame()) << "screen " << int(step.screen) << " at " << step.x << ", " << step.y;
    }
}

}  // namespace
