#pragma once
// Where the mouse pointer is on the screen. Tests move a fake one.
#include <QPoint>

class PointerPosition {
public:
    virtual ~PointerPosition() = default;
    virtual QPoint Position() const = 0;  // screen pixels
};

class QtPointerPosition final : public PointerPosition {
public:
    QPoint Position() const override;
};

class FakePointerPosition final : public PointerPosition {
public:
    QPoint Position() const override { return At; }
    QPoint At{0, 0};
};
