#pragma once
// Asking the system to shut down and switch the machine off, and holding
// off its sleep while music plays. Tests record the requests: a test never
// powers anything off.
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class PowerControl {
public:
    virtual ~PowerControl() = default;
    // True when the system took the request.
    virtual bool PowerOff() = 0;
    // While held, the machine neither suspends nor sleeps when idle. Not
    // waited for: the hold is taken when the system answers.
    virtual void HoldSleep(bool held) = 0;
};

// systemd-logind on the system bus: org.freedesktop.login1.Manager.PowerOff,
// not interactive, so no password prompt waits in the night. logind ends the
// session's programs the ordinary way and honours their block locks.
class LogindPowerControl final : public PowerControl {
public:
    // The system bus, reached only when the request is made.
    LogindPowerControl() = default;
    explicit LogindPowerControl(QDBusConnection bus) : bus_(std::move(bus)) {}
    bool PowerOff() override;
    // A "block" inhibitor of "sleep:idle": logind holds it as long as the
    // descriptor it answers with stays open.
    void HoldSleep(bool held) override;

private:
    bool Connected();

    std::optional<QDBusConnection> bus_;
    bool sleepWanted_ = false;
    QDBusUnixFileDescriptor sleepLock_;
    // The watchers of answers still to come: they go with the control, and
    // an answer that comes after it is dropped, its descriptor closed.
    QObject waiting_;
};

class FakePowerControl final : public PowerControl {
public:
    bool PowerOff() override
    {
        ++Requests;
        if (WhenAsked) WhenAsked();
        return Accepts;
    }
    void HoldSleep(bool held) override
    {
        if (held != SleepHeld) SleepHolds << held;
        SleepHeld = held;
    }
    int Requests = 0;
    bool Accepts = true;
    bool SleepHeld = false;
    QList<bool> SleepHolds;  // each change of the hold, in order
    std::function<void()> WhenAsked;  // sees what is on the disk at the request
};
