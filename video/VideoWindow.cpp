#include "video/VideoWindow.h"

#include "app/Player.h"
#include "playback/PlaybackControl.h"
#include "platform/VideoPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QVBoxLayout>

VideoWindow::VideoWindow(Player &player) : QWidget(nullptr, Qt::Window), player_(player), State(player.State)
{
    setWindowTitle(QStringLiteral("cinema"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    videoPanel = new VideoPanel(this);
    videoPanel->setContextMenuPolicy(Qt::CustomContextMenu);
    contextMenu = new QMenu(this);
    pauseAction = contextMenu->addAction(QStringLiteral("pause"));
    fullScreenAction = contextMenu->addAction(QStringLiteral("full-screen"));
    connect(videoPanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { contextMenu->popup(videoPanel->mapToGlobal(at)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(videoPanel);
    move(0, 0);
    resize(640, 480);
    // Lay the panel out now: the picture is fitted to it before the window is first shown.
    layout->activate();
    SetCaptions(State.Texts);
}

VideoWindow::~VideoWindow() = default;

void VideoWindow::SetCaptions(const InterfaceTexts &texts)
{
    pauseAction->setText(texts[Text::PauseItem]);
    fullScreenAction->setText(texts[Text::FullScreenItem]);
    setWindowTitle(texts[Text::VideoCaption]);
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
