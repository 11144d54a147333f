// The slide between screens: the new background comes in from the top, ten
// rows a tick, pushing the last frame out at the bottom.
#include "mainwindow/MainForm.h"

#include "app/PlayerState.h"
#include "mainwindow/Bitmaps.h"

namespace {
constexpr int SlideRows = 10;  // rows per tick
}

void TmainForm::StartSlide(uint8_t target, const QImage &source, int sourceRow)
{
    State.ActiveScreen = 0;
    State.TransitionTarget = target;
    State.TransitionOffset = FrameHeight;
    // The old frame goes one row higher than a plain stack, so the new
    // background's last row covers the old frame's first.
    BlockCopy(SlideCanvas, Spot{0, FrameHeight - 1}, State.FrameBitmap, Spot{0, 0}, FrameWidth, FrameHeight);
    BlockCopy(SlideCanvas, Spot{0, 0}, source, Spot{0, sourceRow}, FrameWidth, FrameHeight);
}

void TmainForm::SlideStep()
{
    if (State.TransitionOffset <= 0) return;
    State.TransitionOffset -= SlideRows;
    if (State.TransitionOffset <= 0) {
        State.ActiveScreen = State.TransitionTarget;
        State.TransitionOffset = 0;
    }
}

void TmainForm::DrawSlideFrame()
{
    BlockCopy(Canvas, Spot{0, 0}, State.SlideBitmap, Spot{0, State.TransitionOffset}, FrameWidth, FrameHeight);
    PresentFrame();
}
