#pragma once
// The player's heartbeat: it runs the frame tick every FrameTickMs while
// something moves, and the media tick with the frame tick nearest to each
// MediaTickMs. While only a playing track's time runs it wakes when the next
// change shows; while nothing can change without an outside event it
// sleeps, and any such event (the pointer, a key, a click, a drop, a call
// over D-Bus, the media engine's news) wakes it within one frame period.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class Player;

class Heartbeat final : public QObject {
public:
    static constexpr int FrameTickMs = 30;
    static constexpr int MediaTickMs = 100;

    explicit Heartbeat(Player &player);
    ~Heartbeat() override;

    // Ticks from now on: the first within a frame period.
    void Start();
    // No tick from here on, and no event wakes it; a test drives the ticks itself.
    void Stop();
    bool Running() const { return running_; }
    // No tick is planned: the player sleeps until an event wakes it.
    bool Asleep() const { return running_ && !timer_.isActive(); }
    // Something may have changed: the next tick comes within a frame period.
    void Wake();
    // Something waits for the next tick: it comes at once, with the media tick.
    void BeatNow();

    // One wake-up: the engine's news, the media tick when due, the frame tick;
    // then the next wake-up is planned.
    void Beat();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlanNext();

    Player &player_;
    QTimer timer_;
    bool running_ = false;
    QElapsedTimer sinceFrame_, sinceMedia_;  // since the last frame and media ticks
    int plannedMs_ = FrameTickMs;  // the wait planned for the next beat; -1 for a sleep
    bool mediaNow_ = false;        // the next beat runs the media tick, due or not
};
