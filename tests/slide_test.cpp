// The slide between screens, tick by tick.
#include "FrameFixture.h"

#include <QMouseEvent>

namespace {

// Each test starts from a drawn player screen and keeps a copy of it, because a slide is checked
// against two sources: the target's background and the frame that was showing when it began.
class Slide : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.startStill();
        f.render(MainScreen::Player, 482, 116);  // the player screen, its menu button hovered
        // A deep copy, so that frames drawn later cannot change the picture the slide is compared
        // with.
        oldFrame = f.frame().copy();
    }
    void TearDown() override { f.stop(); }
    PlayerState &s() { return f.state(); }

    // What the window shows at `offset`: the target's background above the
    // old frame, which starts at its second row.
    ::testing::AssertionResult showsSlideAt(int offset, const QImage &target, int targetRow)
    {
        // At offset 129 the split is 10: window rows 0 to 9 show the target's rows 129 to 138, and
        // rows 10 to 138 show the old frame's rows 1 to 129.
        const int split = 139 - offset;  // first window row showing the old frame
        auto top = SameBlock(f.frame(), {0, 0}, target, {0, targetRow + offset}, 530, split);
        if (!top) return top;
        return SameBlock(f.frame(), {0, split}, oldFrame, {0, 1}, 530, offset);
    }

    FrameFixture f;
    QImage oldFrame;
};

TEST_F(Slide, StartingIt)
{
    // The last argument is the row of the source image where the target's background starts.
    f.mainWindow().StartSlide(MainScreen::Menu, s().SkinBitmap, 300);
    EXPECT_EQ(s().ActiveScreen, MainScreen::Slide);
    EXPECT_EQ(s().TransitionTarget, MainScreen::Menu);
    // The slide starts a full window height away; the first tick lowers this to 129 before a frame
    // of it is checked.
    EXPECT_EQ(s().TransitionOffset, 139);
    EXPECT_TRUE(SameBlock(s().SlideBitmap, {0, 0}, f.skin, {0, 300}, 530, 139)) << "the target's background";
    EXPECT_TRUE(SameBlock(s().SlideBitmap, {0, 139}, oldFrame, {0, 1}, 530, 138))
        << "the old frame from row 138, its first row covered";
}

TEST_F(Slide, ThirteenFramesThenTheTargetInFull)
{
    f.mainWindow().StartSlide(MainScreen::Menu, s().SkinBitmap, 300);
    // Each tick takes 10 off: 139 - 13 x 10 = 9. A fourteenth step would go below zero, so that
    // tick ends the slide, sets the offset to 0 and draws the target itself.
    const int offsets[] = {129, 119, 109, 99, 89, 79, 69, 59, 49, 39, 29, 19, 9};
    for (int tick = 0; tick < 13; ++tick) {
        FrameTick(*f.player);
        EXPECT_EQ(s().ActiveScreen, MainScreen::Slide) << "tick " << tick + 1;
        ASSERT_EQ(s().TransitionOffset, offsets[tick]) << "tick " << tick + 1;
        EXPECT_TRUE(showsSlideAt(offsets[tick], f.skin, 300)) << "tick " << tick + 1;
    }
    FrameTick(*f.player);
    EXPECT_EQ(s().ActiveScreen, MainScreen::Menu) << "the fourteenth tick";
    EXPECT_EQ(s().TransitionOffset, 0);
    EXPECT_TRUE(SameBlock(f.frame(), {465, 51}, f.skin, {470, 160}, 36, 36)) << "the menu drawn with its pieces";
    // One more tick must neither move the finished slide nor start it again.
    FrameTick(*f.player);
    EXPECT_EQ(s().ActiveScreen, MainScreen::Menu);
    EXPECT_EQ(s().TransitionOffset, 0);
}

TEST_F(Slide, TheFirstFrameShowsTheHoveredMenuButtonNineRowsLower)
{
    f.mainWindow().StartSlide(MainScreen::Menu, s().SkinBitmap, 300);
    FrameTick(*f.player);
    // The button stood at row 99. At offset 129 the old frame's row 1 is at window row 10, nine
    // lower, so the button starts at 108 and 139 - 108 = 31 of its 36 rows remain visible.
    EXPECT_TRUE(SameBlock(f.frame(), {465, 108}, f.skin, {216, 196}, 36, 31)) << "the part still in the window";
    // The first visible background row is 300 + 129 = 429.
    EXPECT_TRUE(SameBlock(f.frame(), {0, 0}, f.skin, {0, 429}, 530, 10)) << "the background's last ten rows";
}

TEST_F(Slide, OnlyTheBackgroundsMoveWhateverTheMouseDoes)
{
    f.mainWindow().StartSlide(MainScreen::Settings, s().SkinBitmap, 439);
    for (int tick = 0; tick < 6; ++tick) {
        s().MouseX = 482;  // over where the settings screen's back button will be
        s().MouseY = 68;
        FrameTick(*f.player);
    }
    // Six ticks leave the offset at 139 - 60 = 79. A hovered back button drawn during the slide
    // would break the match with the bare background.
    EXPECT_TRUE(showsSlideAt(s().TransitionOffset, f.skin, 439));
}

TEST_F(Slide, ToTheAboutScreenTheBackgroundComesFromTheAboutImage)
{
    f.mainWindow().StartSlide(MainScreen::About, s().MenuBitmap, 0);
    // Seven ticks give 139 - 70 = 69, and the seven after them reach the fourteenth, which ends
    // the slide.
    for (int tick = 0; tick < 7; ++tick) FrameTick(*f.player);
    EXPECT_EQ(s().TransitionOffset, 69);
    EXPECT_TRUE(showsSlideAt(69, f.menu, 0));
    for (int tick = 0; tick < 7; ++tick) FrameTick(*f.player);
    EXPECT_EQ(s().ActiveScreen, MainScreen::About);
}

TEST_F(Slide, ClicksWhileItRunsChangeNothing)
{
    f.mainWindow().StartSlide(MainScreen::Settings, s().SkinBitmap, 439);
    FrameTick(*f.player);
    // Kept for comparison: a second StartSlide would refill this bitmap and put the offset back to
    // 139.
    const QImage slide = s().SlideBitmap.copy();
    // Where the settings screen's back button will be, and where the menu button was.
    for (QPointF at : {QPointF(482, 68), QPointF(482, 116)}) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QMouseEvent press(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, at, button, Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers at once, so both events have been handled before the checks
            // below.
            QCoreApplication::sendEvent(&f.mainWindow(), &press);
            QCoreApplication::sendEvent(&f.mainWindow(), &release);
        }
    }
    EXPECT_EQ(s().ActiveScreen, MainScreen::Slide);
    EXPECT_EQ(s().TransitionTarget, MainScreen::Settings);
    EXPECT_EQ(s().TransitionOffset, 129);
    EXPECT_EQ(s().SlideBitmap, slide) << "no second slide began";
    // One tick has already run, so counting from 2 to 14 completes the fourteen.
    for (int tick = 2; tick <= 14; ++tick) FrameTick(*f.player);
    EXPECT_EQ(s().ActiveScreen, MainScreen::Settings) << "and the slide ends on time";
}

TEST_F(Slide, OtherStepsOfTheTickGoOn)
{
    f.mainWindow().StartSlide(MainScreen::Menu, s().SkinBitmap, 300);
    const int ticks = s().ScrollTicks;
    // Cleared so that the start-up step has work to do again; the tick must set it while the slide
    // is on.
    s().StartupApplied = false;
    FrameTick(*f.player);
    EXPECT_EQ(s().ScrollTicks, ticks + 1);
    EXPECT_TRUE(s().StartupApplied) << "the start-up step runs during a slide too";
}

TEST_F(Slide, TheStepDoesNothingWithoutASlide)
{
    s().ActiveScreen = MainScreen::Settings;
    // A target and an offset of 0 look like a slide about to end. Only ActiveScreen says that none
    // is running, so a step that ignored it would switch to the menu.
    s().TransitionTarget = MainScreen::Menu;
    s().TransitionOffset = 0;
    FrameTick(*f.player);
    EXPECT_EQ(s().ActiveScreen, MainScreen::Settings);
    EXPECT_EQ(s().TransitionOffset, 0);
}

}  // namespace
