// The slide between screens: the new background comes in from the top, ten
// rows a tick, pushing the last frame out at the bottom.
#include "mainwindow/MainWindow.h"

#include "app/PlayerState.h"
#include "mainwindow/Bitmaps.h"

namespace {
constexpr int SlideRows = 10;  // rows per tick
}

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

void MainWindow::SlideStep()
{
    if (State.TransitionOffset <= 0) return;
    State.TransitionOffset -= SlideRows;
    if (State.TransitionOffset <= 0) {
        State.ActiveScreen = State.TransitionTarget;
        State.TransitionOffset = 0;
    }
}

void MainWindow::DrawSlideFrame()
{
    BlockCopy(Canvas, Spot{0, 0}, State.SlideBitmap, Spot{0, State.TransitionOffset}, FrameWidth, FrameHeight);
    ForgetDrawnFrame();
    PresentFrame();
}
