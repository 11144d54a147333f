#include "mainwindow/MainWindow.h"

#include "app/ErrorReport.h"
#include "app/Player.h"
#include "mainwindow/Bitmaps.h"
#include "mainwindow/KeyCommands.h"
#include "mainwindow/MouseCommands.h"
#include "platform/ScreenPlaces.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <cstring>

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
    // A title bar's height below the window is its frame, as far as it can be known before it shows.
    move(VisiblePlace(QPoint(State.MainLeft, State.MainTop), QSize(ClientWidth, ClientHeight + 24)));
    CreateBitmaps();
}

MainWindow::~MainWindow() = default;

// ---- The frame, its canvases and the skin

void MainWindow::CreateBitmaps()
{
    State.FrameBitmap = QImage(FrameWidth, FrameHeight, QImage::Format_RGB32);
    State.FrameBitmap.fill(Qt::black);
    State.SlideBitmap = QImage(FrameWidth, 2 * FrameHeight, QImage::Format_RGB32);
    State.SlideBitmap.fill(Qt::black);
    Canvas.begin(&State.FrameBitmap);
    Canvas.setCompositionMode(QPainter::CompositionMode_Source);
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setFont(FrameFont());
    textAscent_ = Canvas.fontMetrics().ascent();
    SlideCanvas.begin(&State.SlideBitmap);
    SlideCanvas.setCompositionMode(QPainter::CompositionMode_Source);

    State.SkinBitmap = ReadImage(SkinFileName(State), SkinWidth, SkinHeight);
    State.MenuBitmap = ReadImage(MenuFileName(State), MenuWidth, MenuHeight);
    SetTextColor(SkinTextColor(State.SkinBitmap));
    ForgetDrawnFrame();
}

void MainWindow::ReleaseBitmaps()
{
    Canvas.end();
    State.FrameBitmap = QImage();
    State.SkinBitmap = QImage();
}

void MainWindow::LoadSkin()
{
    // Read first: a file that fails leaves the old skin and its colour in place.
    State.SkinBitmap = ReadImage(SkinFileName(State), SkinWidth, SkinHeight);
    SetTextColor(SkinTextColor(State.SkinBitmap));
}

void MainWindow::SetTextColor(const QColor &color)
{
    // The about screen switches colours on every tick: hand out kept pens, and
    // make a new one only when a skin brings a new colour.
    if (color == blackPen_.color()) {
        Canvas.setPen(blackPen_);
        return;
    }
    if (textPen_.color() != color) {
        textPen_ = QPen(color, 1);
        textRgb_ = color.rgb();
    }
    Canvas.setPen(textPen_);
}

void MainWindow::PresentFrame(QRect area)
{
    // Composing a frame costs microseconds; sending it to the display is what
    // costs. Only the rectangle that differs from the frame last sent goes.
    // An unchanged frame, the idle case, returns first.
    if (area.isEmpty()) return;
    const QImage &frame = State.FrameBitmap;
    if (sentFrame_.size() != frame.size()) {
        sentFrame_ = frame.copy();
        update();
        return;
    }
    area &= frame.rect();
    if (area.isEmpty()) return;
    const QRect changed = ChangedRect(sentFrame_, frame, area);
    if (changed.isEmpty()) return;
    const int rowBytes = changed.width() * 4;
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        std::memcpy(sentFrame_.scanLine(y) + changed.left() * 4, frame.constScanLine(y) + changed.left() * 4,
                    size_t(rowBytes));
    update(changed);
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

void MainWindow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Outside every piece's rectangle.
    PointerMoved(-1, -1);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WatchAskedStates();
}

void MainWindow::WatchAskedStates()
{
    QWindow *handle = windowHandle();
    if (statesWatched_ || !handle) return;
    statesWatched_ = true;
    // Told as the state is asked for, before the window system answers. A
    // Wayland compositor that maximizes answers with its own size, and a
    // window that keeps its fixed one then breaks the protocol and is cut off.
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen) return;
        if (!sizeFreed_) QTimer::singleShot(SizeLimitCheckMs, this, &MainWindow::RestoreSizeLimit);
        sizeFreed_ = true;
        sizeChecksLeft_ = SizeLimitChecks;
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    });
}

void MainWindow::RestoreSizeLimit()
{
    if (!sizeFreed_) return;
    // Still in the state, or not yet back at its size: later, for a while.
    // The window system has long answered by the last look; then the size is
    // fixed again whatever it is, and nothing keeps looking.
    const bool back = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                      size() == QSize(ClientWidth, ClientHeight);
    if (!back && --sizeChecksLeft_ > 0) {
        QTimer::singleShot(SizeLimitCheckMs, this, &MainWindow::RestoreSizeLimit);
        return;
    }
    sizeFreed_ = false;
    setFixedSize(ClientWidth, ClientHeight);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Back at its one size once the window system has put it back (the size
    // follows its answer to the undone state): the limit again. A state the
    // window system never carried out leaves the size as it was; a check a
    // moment after the request sees to that.
    if (sizeFreed_ && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        size() == QSize(ClientWidth, ClientHeight))
        RestoreSizeLimit();
}

void MainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    // After the toolkit has finished with this change.
    QMetaObject::invokeMethod(
        this, [this] { setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen)); },
        Qt::QueuedConnection);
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
