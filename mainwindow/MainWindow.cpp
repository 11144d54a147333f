#include "mainwindow/MainWindow.h"

#include "app/ErrorReport.h"
#include "app/Language.h"
#include "app/Player.h"
#include "app/Settings.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/MouseCommands.h"
#include "platform/IniFile.h"
#include "platform/MediaEngine.h"
#include "playback/Monitor.h"
#include "playback/Navigation.h"
#include "system/SleepTimer.h"
#include "video/IdleCursor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <chrono>

MainWindow::MainWindow(Player &player)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      player_(player), State(player.State)
{
    setWindowTitle(QStringLiteral("velmot"));
    setFixedSize(ClientWidth, ClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Hover looks follow the pointer without a button held.
    setMouseTracking(true);
    // The keys reach the window once it is clicked or activated.
    setFocusPolicy(Qt::StrongFocus);
    tickTimer.setInterval(FrameTickMs);
    connect(&tickTimer, &QTimer::timeout, this, &MainWindow::Tick);

    // The ticks run from here on; they arrive once events are processed.
    tickTimer.start();

    const auto seed = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    State.Rng.seed(static_cast<std::mt19937::result_type>(seed));

    State.LaunchCount = 0;
    State.LastResult = 1;
    State.CurrentFile.clear();
    State.SkinIndex = 1;
    State.PlayType = PlayTypeCircle;
    State.ArtIndex = uint8_t(Random(State, 4));
    State.VolumeLevel = 4;
    State.Progress = 0;
    State.ActiveScreen = MainScreen::Player;
    State.MainLeft = 100;
    State.MainTop = 100;
    State.StartupApplied = false;

    // AppDir and ConfigDir are set by the player (the program's folder).
    State.Ini = std::make_unique<IniFile>(State.ConfigDir + QStringLiteral("config.ini"));
    ReadMainSettings(State);
    LoadLanguage(State);

    setFixedSize(ClientWidth, ClientHeight);
    move(State.MainLeft, State.MainTop);

    ReadPlaylistWindowSettings(State, pos());
    CreateBitmaps();
}

MainWindow::~MainWindow() = default;

void MainWindow::Tick()
{
    // An error is reported here, before it could pass through the toolkit's
    // frames, which are not built to be unwound.
    Guarded([this] {
        if (State.Graph) State.Graph->TakeEvents();
        mediaDueMs_ -= FrameTickMs;
        if (mediaDueMs_ <= FrameTickMs / 2) {
            mediaDueMs_ += MediaTickMs;
            // First, so the frame shows what the media tick found.
            MediaTick();
        }
        FrameTick();
    });
}

void MainWindow::FrameTick()
{
    State.ScrollTicks += 1;
    UpdateIdleCursor(player_);
    SkipFailed(player_);
    ApplyStartupVisibility();
    SlideStep();
    SleepCountdown(player_);
    RenderFrame();
}

void MainWindow::MediaTick()
{
    MonitorPlayback(player_);
    if (player_.AfterMediaTick) player_.AfterMediaTick();
}

void MainWindow::StopTimers()
{
    tickTimer.stop();
}

void MainWindow::ApplyStartupVisibility()
{
    if (State.StartupApplied) return;
    bool wanted = isVisible();
    if (State.MainVisibleSetting == 0) wanted = false;
    else if (State.MainVisibleSetting == 1) wanted = true;
    // Never hide the last visible window: the player could then only be killed.
    if (!wanted && !player_.PlaylistWindowShown()) wanted = isVisible();
    if (wanted != isVisible()) setVisible(wanted);
    State.StartupApplied = true;
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    // Only finished frames are ever drawn here; PresentFrame asks for them.
    QPainter painter(this);
    if (State.FrameBitmap.isNull()) painter.fillRect(rect(), Qt::white);
    else painter.drawImage(event->rect(), State.FrameBitmap, event->rect());
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    PointerMoved(at.x(), at.y());
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    // A double click's second press comes here too: the toolkit's double-click
    // handler passes it on as a press, and it acts again.
    Guarded([&] { MouseDown(player_, event->button()); });
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    Guarded([&] { KeyDown(player_, event->key(), event->modifiers()); });
}

void MainWindow::PointerMoved(int x, int y)
{
    State.MouseX = x;
    State.MouseY = y;
}

void MainWindow::RequestClose()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closed_) return;
    closed_ = true;
    player_.SaveAtClose();
    // Not quit(): that asks every shown window to close first, and the
    // playlist and video windows only hide, which would keep the program on.
    QCoreApplication::exit(0);
}
