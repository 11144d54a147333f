#include "video/VideoWindow.h"

#include "app/ErrorReport.h"
#include "app/Player.h"
#include "playback/Navigation.h"
#include "playback/PlaybackControl.h"
#include "platform/ScreenPlaces.h"
#include "platform/ScreenSaver.h"
#include "platform/VideoPanel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QMenu>
#include <QVBoxLayout>

VideoWindow::VideoWindow(Player &player) : QWidget(nullptr, Qt::Window), player_(player), State(player.State)
{
    setWindowTitle(QStringLiteral("cinema"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    // Keys take one route: the window's own handler. The picture takes no
    // focus, and the menu's shortcuts only name their keys, so Space and
    // Enter act once wherever the pointer is.
    setFocusPolicy(Qt::StrongFocus);
    videoPanel = new VideoPanel(this);
    videoPanel->setFocusPolicy(Qt::NoFocus);
    videoPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    videoPanel->installEventFilter(this);
    contextMenu = new QMenu(this);
    pauseAction = contextMenu->addAction(QStringLiteral("pause"));
    fullScreenAction = contextMenu->addAction(QStringLiteral("full-screen"));
    for (QAction *action : {pauseAction, fullScreenAction}) {
        action->setCheckable(true);
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    pauseAction->setShortcut(QKeySequence(Qt::Key_Space));
    fullScreenAction->setShortcut(QKeySequence(Qt::Key_Return));
    connect(pauseAction, &QAction::triggered, this, [this] { Guarded([&] { PauseOrResume(player_); }); });
    connect(fullScreenAction, &QAction::triggered, this, [this] { Guarded([&] { PictureDoubleClicked(); }); });
    connect(contextMenu, &QMenu::aboutToShow, this, &VideoWindow::MenuAboutToShow);
    connect(videoPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { contextMenu->popup(videoPanel->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(videoPanel);
    // Where it was last, or at 0,0 in 640 x 480 the first time.
    resize(State.VideoWidth, State.VideoHeight);
    move(VisiblePlace(QPoint(State.VideoLeft, State.VideoTop), QSize(State.VideoWidth, State.VideoHeight + 24)));
    // Lay the panel out now: the picture is fitted to it before the window is first shown.
    layout->activate();
    SetCaptions(State.Texts);
}

VideoWindow::~VideoWindow()
{
    // The program ends: the screen saver is the user's again.
    if (State.ScreenSaverHold) player_.Saver.UnInhibit(*State.ScreenSaverHold);
    State.ScreenSaverHold.reset();
}

void VideoWindow::SetCaptions(const InterfaceTexts &texts)
{
    pauseAction->setText(texts[Text::PauseItem]);
    fullScreenAction->setText(texts[Text::FullScreenItem]);
    setWindowTitle(texts[Text::VideoCaption]);
}

void VideoWindow::ToggleFullScreen(SaverSwitch saver)
{
    if (!State.FullScreen) {
        if (saver == SaverSwitch::Used) {
            State.IdleX = -1;
            State.IdleY = -1;
        }
        const QRect outer = frameGeometry();
        State.SavedLeft = outer.x();
        State.SavedTop = outer.y();
        State.SavedWidth = outer.width();
        State.SavedHeight = outer.height();
        // Restored from the window's own bounds, not from the frame's: a
        // window manager that does not tell its frame would make it creep.
        normalBounds_ = geometry();
        State.FullScreenHoldsSaver = saver == SaverSwitch::Used;
        State.FullScreen = true;
        // A window manager covers the screen itself; on a bare X server nobody
        // would. Placed first: a later move would end full screen again.
        // Under Wayland the compositor places it, and a size set here would
        // be the one it comes back to.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            if (QScreen *on = screen()) setGeometry(on->geometry());
        showFullScreen();
    } else {
        State.FullScreen = false;
        State.FullScreenHoldsSaver = false;
        showNormal();
        // Exactly the bounds it had.
        if (normalBounds_.isValid()) setGeometry(normalBounds_);
    }
    UpdateScreenSaverHold();
}

void VideoWindow::setVisible(bool visible)
{
    if (!visible) showAfterDialog_ = false;
    QWidget *dialog = QApplication::activeModalWidget();
    if (visible && !isVisible() && dialog && dialog != this) {
        if (!showAfterDialog_) {
            showAfterDialog_ = true;
            // Finished or gone: the dialog is over, unless another one follows.
            const auto over = [this] {
                if (!showAfterDialog_) return;
                showAfterDialog_ = false;
                setVisible(true);
            };
            auto *watch = new QObject(this);
            const auto once = [watch, over] {
                watch->deleteLater();
                QMetaObject::invokeMethod(watch->parent(), over, Qt::QueuedConnection);
            };
            connect(dialog, &QObject::destroyed, watch, once);
            if (auto *box = qobject_cast<QDialog *>(dialog)) connect(box, &QDialog::finished, watch, once);
        }
        return;
    }
    // Under Wayland a hidden window's surface is gone, and the new one
    // remembers as its normal size the size it is first shown at; shown at
    // the screen's size, full screen would end at the screen's size too.
    if (visible && !isVisible() && State.FullScreen && normalBounds_.isValid() &&
        QGuiApplication::platformName() != QLatin1String("xcb"))
        resize(normalBounds_.size());
    QWidget::setVisible(visible);
}

QRect VideoWindow::NormalPlace() const
{
    if (State.FullScreen && normalBounds_.isValid())
        return {QPoint(State.SavedLeft, State.SavedTop), normalBounds_.size()};
    if (isMaximized() || isFullScreen()) {
        // The frame's offset from the client area is the same in both states.
        const QRect normal = normalGeometry();
        return {normal.topLeft() - (geometry().topLeft() - pos()), normal.size()};
    }
    return {pos(), size()};
}

void VideoWindow::UpdateScreenSaverHold()
{
    const bool wanted = State.FullScreen && State.FullScreenHoldsSaver && isVisible() && !isMinimized();
    if (wanted && !State.ScreenSaverHold) {
        State.ScreenSaverHold = player_.Saver.Inhibit(QStringLiteral("velmot"), QStringLiteral("Playing a video"));
    } else if (!wanted && State.ScreenSaverHold) {
        player_.Saver.UnInhibit(*State.ScreenSaverHold);
        State.ScreenSaverHold.reset();
    }
}

void VideoWindow::PictureDoubleClicked()
{
    ToggleFullScreen(SaverSwitch::Used);
}

void VideoWindow::KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        StepBack(player_, Streams::Refused);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        StepForward(player_, Streams::Refused);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ToggleFullScreen(SaverSwitch::Unused);
        break;
    case Qt::Key_Escape:
        // The key every full screen is left with; it never enters one.
        if (State.FullScreen) ToggleFullScreen(SaverSwitch::Unused);
        break;
    case Qt::Key_Space:
        PauseOrResume(player_);
        break;
    default:
        VolumeKey(player_, key);
        break;
    }
}

void VideoWindow::MenuAboutToShow()
{
    pauseAction->setChecked(State.PlayState == PlaybackState::Paused);
    fullScreenAction->setChecked(State.FullScreen);
}

void VideoWindow::HidePointer(bool hidden)
{
    for (QWidget *w : {static_cast<QWidget *>(this), videoPanel}) {
        if (hidden) w->setCursor(Qt::BlankCursor);
        else w->unsetCursor();
    }
}

void VideoWindow::keyPressEvent(QKeyEvent *event)
{
    Guarded([&] { KeyDown(event->key()); });
}

bool VideoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == videoPanel && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Guarded([&] { PictureDoubleClicked(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VideoWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown again full screen after a double-click: the hold comes back with the picture.
    UpdateScreenSaverHold();
}

void VideoWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimised, no picture shows: the screen saver is the user's again.
    if (event->type() == QEvent::WindowStateChange) UpdateScreenSaverHold();
}

void VideoWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    UpdateScreenSaverHold();
}

void VideoWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A playing or paused picture follows the window; a stopped one is left.
    if (State.PlayState == PlaybackState::Playing || State.PlayState == PlaybackState::Paused)
        FitVideoToPanel(player_);
}

void VideoWindow::closeEvent(QCloseEvent *event)
{
    // The close box only hides the window; playback goes on.
    event->ignore();
    hide();
}
