#pragma once
// The time of day. Tests set a fake one and move it on themselves.
#include <QTime>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QTime TimeOfDay() const = 0;  // local time
};

class SystemClock final : public Clock {
public:
    QTime TimeOfDay() const override { return QTime::currentTime(); }
};

class FakeClock final : public Clock {
public:
    QTime TimeOfDay() const override { return Now; }
    QTime Now{0, 0, 0};
};
