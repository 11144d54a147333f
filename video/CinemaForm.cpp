#include "video/CinemaForm.h"

#include "app/PlayerState.h"
#include "playback/PlaybackControl.h"
#include "platform/VideoPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QVBoxLayout>


TcinemaForm::TcinemaForm(PlayerState &state) : QWidget(nullptr, Qt::Window), State(state)
{
    setWindowTitle(QStringLiteral("cinema"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);

    Panel1 = new VideoPanel(this);
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    pause1 = PopupMenu1->addAction(QStringLiteral("pause"));
    fullscreen1 = PopupMenu1->addAction(QStringLiteral("full-screen"));
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Panel1->mapToGlobal(at)); });
}

TcinemaForm::~TcinemaForm() = default;

void TcinemaForm::FormCreate()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    move(0, 0);
    resize(640, 480);
    // Lay the panel out now: the picture is fitted to it before the window is first shown.
    layout->activate();
    SetCaptions(State.Texts);
}

void TcinemaForm::SetCaptions(const std::array<QString, 35> &texts)
{
    pause1->setText(texts[24]);
    fullscreen1->setText(texts[25]);
    setWindowTitle(texts[17]);
}

void TcinemaForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A playing or paused picture follows the window; a stopped one is left.
    if (player_ && (State.PlayState == 1 || State.PlayState == 2)) FitVideoToPanel(*player_);
}

void TcinemaForm::closeEvent(QCloseEvent *event)
{
    // The close box only hides the window; playback goes on.
    event->ignore();
    hide();
}
