// The slide between screens: the new background comes in from the top,
// pushing the last frame out at the bottom (the frame tick moves it on).
#include "mainwindow/MainWindow.h"

#include "app/PlayerState.h"
#include "mainwindow/Bitmaps.h"

void MainWindow::StartSlide(MainScreen target, const QImage &source, int sourceRow)
{
    State.ActiveScreen = MainScreen::Slide;
    State.TransitionTarget = target;
    State.TransitionOffset = FrameHeight;
    // The old frame goes one row higher than a plain stack, so the new
    // background's last row covers the old frame's first.
    BlockCopy(SlideCanvas, Spot{0, FrameHeight - 1}, State.FrameBitmap, Spot{0, 0}, FrameWidth, FrameHeight);
    BlockCopy(SlideCanvas, Spot{0, 0}, source, Spot{0, sourceRow}, FrameWidth, FrameHeight);
}

void MainWindow::DrawSlideFrame()
{
    BlockCopy(Canvas, Spot{0, 0}, State.SlideBitmap, Spot{0, State.TransitionOffset}, FrameWidth, FrameHeight);
    ForgetDrawnFrame();
    PresentFrame();
}
