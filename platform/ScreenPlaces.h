#pragma once
// Saved window places against the screens there are now: a place saved on
// a screen that is gone, or a made-up one, must not leave a window where
// nobody can reach it.
#include <QPoint>
#include <QRect>
#include <QList>
#include <QSize>

// Where a window of `size` (its frame) saved at `topLeft` goes: there, when
// enough of its title bar lies on a screen's available area; else wholly
// inside the available area of the nearest screen. `screens` are the
// available areas; none leaves the place as it is.
QPoint VisiblePlace(QPoint topLeft, QSize size, const QList<QRect> &screens);
// The same against the screens the toolkit knows.
QPoint VisiblePlace(QPoint topLeft, QSize size);
