#include "app/Heartbeat.h"

#include "app/ErrorReport.h"
#include "app/Player.h"
#include "app/Ticks.h"
#include "platform/MediaEngine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

Heartbeat::Heartbeat(Player &player) : player_(player)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &Heartbeat::Beat);
}

Heartbeat::~Heartbeat()
{
    Stop();
}

void Heartbeat::Start()
{
    if (running_) return;
    running_ = true;
    // Every event of the program passes here first; a handful of kinds wake the player.
    QCoreApplication::instance()->installEventFilter(this);
    sinceFrame_.start();
    sinceMedia_.invalidate();
    plannedMs_ = FrameTickMs;
    timer_.start(FrameTickMs);
}

void Heartbeat::Stop()
{
    if (!running_) return;
    running_ = false;
    timer_.stop();
    if (auto *app = QCoreApplication::instance()) app->removeEventFilter(this);
    if (player_.State.Graph) player_.State.Graph->NextTickWithin(-1);
}

void Heartbeat::Wake()
{
    if (!running_) return;
    if (timer_.isActive() && timer_.remainingTime() <= FrameTickMs) return;
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.start(FrameTickMs);
    plannedMs_ = FrameTickMs;
    if (player_.State.Graph) player_.State.Graph->NextTickWithin(FrameTickMs);
}

void Heartbeat::BeatNow()
{
    if (!running_) return;
    timer_.setTimerType(Qt::CoarseTimer);
    timer_.start(0);
    plannedMs_ = FrameTickMs;
    mediaNow_ = true;
}

void Heartbeat::Beat()
{
    // An error is reported here, before it could pass through the toolkit's
    // frames, which are not built to be unwound.
    Guarded([this] {
        if (player_.State.Graph) player_.State.Graph->TakeEvents();
        // The frame tick nearest to each MediaTickMs is also a media tick,
        // and so is the first after a sleep or a longer wait (planned for a
        // change of the position) and a beat called for now; it comes first,
        // so the frame shows what it found.
        if (!sinceMedia_.isValid() || sinceMedia_.elapsed() + FrameTickMs / 2 >= MediaTickMs ||
            plannedMs_ > FrameTickMs || mediaNow_) {
            sinceMedia_.start();
            mediaNow_ = false;
            MediaTick(player_);
        }
        const int periods = std::max(1, int(std::lround(double(sinceFrame_.restart()) / FrameTickMs)));
        FrameTick(player_, periods);
    });
    PlanNext();
}

void Heartbeat::PlanNext()
{
    // The tick may have ended the program or stopped the heartbeat.
    if (!running_) return;
    int due = FrameTickMs;
    Guarded([&] { due = NextTickDueMs(player_); });
    plannedMs_ = due;
    if (due >= 0) {
        // Waits longer than a frame come on time, so that a second turns over when it does.
        timer_.setTimerType(due > FrameTickMs ? Qt::PreciseTimer : Qt::CoarseTimer);
        timer_.start(due);
    } else {
        // Asleep: the next event that can change something wakes it.
        timer_.stop();
        sinceMedia_.invalidate();
    }
    if (player_.State.Graph) player_.State.Graph->NextTickWithin(due);
}

bool Heartbeat::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // What a person does that may change what is kept: the settings and
    // the playlist are written soon after.
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        if (running_) player_.ChangeLikely();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (running_ && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) player_.ChangeLikely();
        return false;
    default:
        break;
    }
    switch (event->type()) {
    // What a person does.
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Drop:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    // Calls queued from other threads and D-Bus (the media engine's news, the
    // media controls, an end request), and other timers (a hand-over waiting
    // for a scan to end).
    case QEvent::MetaCall:
        Wake();
        break;
    case QEvent::Timer:
        if (watched != &timer_) Wake();
        break;
    default:
        break;
    }
    return false;
}
