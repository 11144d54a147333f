#pragma once
// Asking the system to shut down and switch the machine off. Tests record
// the request: a test never powers anything off.
#include <QDBusConnection>
#include <functional>
#include <optional>

class PowerControl {
public:
    virtual ~PowerControl() = default;
    // True when the system took the request.
    virtual bool PowerOff() = 0;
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

private:
    std::optional<QDBusConnection> bus_;
};

class FakePowerControl final : public PowerControl {
public:
    bool PowerOff() override
    {
        ++Requests;
        if (WhenAsked) WhenAsked();
        return Accepts;
    }
    int Requests = 0;
    bool Accepts = true;
    std::function<void()> WhenAsked;  // sees what is on the disk at the request
};
