/*
 * Runs the main window's lifetime and its two timers. FormCreate fills the shared PlayerState from
 * presets and config.ini and starts both timers; from then on the 30 ms tick steps the slide and
 * the sleep countdown and draws, while the 100 ms tick watches playback. Mouse moves only record
 * the pointer in that state for a later tick to read. Closing passes through closeEvent to
 * FormClose, which saves visibility and the playlist; FormDestroy is the later step that frees the
 * bitmaps and writes the remaining settings.
 */
#include "mainwindow/MainForm.h"

#include "app/ErrorReport.h"
#include "app/Language.h"
#include "app/PlayerState.h"
#include "app/Settings.h"
#include "platform/IniFile.h"
#include "platform/MediaEngine.h"
#include "playback/Monitor.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "playlist/PlayForm.h"
#include "system/SleepTimer.h"
#include "video/CinemaForm.h"
#include "video/IdleCursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <chrono>

TmainForm::TmainForm(PlayerState &state)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      State(state)
{
    setWindowTitle(QStringLiteral("velmot"));
    setFixedSize(ClientWidth, ClientHeight);
    // Qt no longer clears the background before a paint, so paintEvent must cover the whole client
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hover looks follow the pointer without a button held.
    setMouseTracking(true);
    Timer1.setInterval(30);
    Timer2.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TmainForm::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &TmainForm::Timer2Timer);
}

TmainForm::~TmainForm() = default;

void TmainForm::SetWindows(TplayForm *playForm, TcinemaForm *cinemaForm)
{
    playForm_ = playForm;
    cinemaForm_ = cinemaForm;
}

void TmainForm::FormCreate()
{
    // Both timers run from the creation on; ticks arrive once events are processed.
    Timer1.start();
    Timer2.start();

    const auto seed = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    State.Rng.seed(static_cast<std::mt19937::result_type>(seed));

    State.LaunchCount = 0;
    // HasMedia takes 0 for loaded media, so with 1 the progress bar does not answer a press at the
    // start.
    State.LastResult = 1;
    State.CurrentFile.clear();
    State.SkinIndex = 1;
    State.PlayType = "CIRCLE";
    State.ArtIndex = uint8_t(Random(State, 4));
    State.VolumeLevel = 4;
    State.Progress = 0;
    State.ActiveScreen = 1;
    State.MainLeft = 100;
    State.MainTop = 100;
    State.StartupApplied = false;

    // AppDir and ConfigDir are set by whoever made the window (the program's folder).
    State.Ini = std::make_unique<IniFile>(State.ConfigDir + QStringLiteral("config.ini"));
    ReadMainSettings(State);
    LoadLanguage(State);

    setFixedSize(ClientWidth, ClientHeight);
    move(State.MainLeft, State.MainTop);

    ReadPlaylistWindowSettings(State, pos());
    CreateBitmaps();
}

void TmainForm::Timer1Timer()
{
    State.ScrollTicks += 1;
    UpdateIdleCursor(State);
    if (player_) SkipFailed(*player_);
    ApplyStartupVisibility();
    // The slide moves on before RenderFrame, so the frame shows the position this tick has just
    // reached.
    SlideStep();
    SleepCountdown(State);
    RenderFrame();
}

void TmainForm::Timer2Timer()
{
    if (player_) MonitorPlayback(*player_);
}

void TmainForm::ApplyStartupVisibility()
{
    // Does its work once, on the first tick. A MainVisibleSetting of 0 hides the window, 1 shows
    // it, and another value leaves it as it is. With 0 and no visible playlist window, wanted
    // falls back to the present visibility, so a shown main window stays shown.
    if (State.StartupApplied) return;
    bool wanted = isVisible();
    if (State.MainVisibleSetting == 0) wanted = false;
    else if (State.MainVisibleSetting == 1) wanted = true;
    // Never hide the last visible window: the player could then only be killed.
    if (!wanted && !(playForm_ && playForm_->isVisible())) wanted = isVisible();
    if (wanted != isVisible()) setVisible(wanted);
    State.StartupApplied = true;
}

void TmainForm::paintEvent(QPaintEvent *)
{
    // Only finished frames are ever drawn here; PresentFrame asks for them.
    QPainter painter(this);
    if (State.FrameBitmap.isNull()) painter.fillRect(rect(), Qt::white);
    else painter.drawImage(0, 0, State.FrameBitmap);
}

void TmainForm::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    FormMouseMove(event->modifiers(), at.x(), at.y());
}

void TmainForm::FormMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    // The next tick draws the hover looks.
    State.MouseX = x;
    State.MouseY = y;
}

void TmainForm::RequestClose()
{
    close();
}

void TmainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closed_) return;
    // Set before quit(), which may ask the windows to close again: a second closeEvent then
    // returns early and nothing is saved twice.
    closed_ = true;
    FormClose();
    QCoreApplication::quit();
}

void TmainForm::FormClose()
{
    ReleaseMedia(State);
    // Both are read while the close event is still being handled, because Qt hides the window only
    // after the accepted event returns.
    const bool playlistShown = playForm_ && playForm_->isVisible();
    const bool mainShown = isVisible();
    // A settings file that cannot be written must not cost the user the playlist.
    Guarded([&] { WriteVisibility(State, playlistShown, mainShown); });
    if (playForm_) Guarded([&] { playForm_->SaveDefaultPlaylist(); });
}

void TmainForm::FormDestroy()
{
    Timer1.stop();
    Timer2.stop();
    // The painter has to end before the image it paints on is replaced.
    Canvas.end();
    State.FrameBitmap = QImage();
    State.SkinBitmap = QImage();
    // Ini is null if creation never got as far as making it, or after an earlier call; then
    // nothing is written.
    if (State.Ini) {
        WindowPlaces places;
        places.main = pos();
        if (playForm_) {
            places.playlist = playForm_->pos();
            places.playlistState = playForm_->StateName();
        }
        Guarded([&] { WriteRemainingSettings(State, places); });
    }
    State.Ini.reset();
}
