#pragma once
// The images a frame is made of: reading the skin files, and the one block
// copy every piece of every frame goes through.
#include "mainwindow/SkinLayout.h"

#include <QImage>
#include <QPainter>
#include <QString>

struct PlayerState;

// res/pl<SkinIndex>.bmp in the data folder, the number in plain decimal.
QString SkinFileName(const PlayerState &state);
QString MenuFileName(const PlayerState &state);

// The widest and tallest image read. The layouts take 530 x 578 pixels at
// most; a picture drawn at twice that fits, and one at the most costs 16 MiB.
inline constexpr int MaxImageSide = 2048;

// Reads an image for drawing from: 32-bit, and at least minWidth x minHeight,
// the missing part black. Throws FileError naming the file when it cannot be
// opened, holds no readable image, or one wider or taller than MaxImageSide;
// what the header declares is checked before any pixel is decoded.
QImage ReadImage(const QString &fileName, int minWidth, int minHeight);

// The face every text of the frame is written in.
QFont FrameFont();

// The colour every text of a skin is written in: its pixel (529, 299).
QColor SkinTextColor(const QImage &skin);

// The smallest rectangle holding every pixel in which two images of one size
// (32-bit) differ; empty when they are equal.
QRect ChangedRect(const QImage &before, const QImage &after);
// The same, looking only inside `area`.
QRect ChangedRect(const QImage &before, const QImage &after, QRect area);

// w x h pixels of `source` at (sx, sy) land unchanged at `at` of the canvas's
// image. The canvas draws in source mode, so nothing is blended.
inline void BlockCopy(QPainter &canvas, Spot at, const QImage &source, Spot from, int w, int h)
{
    canvas.drawImage(QPoint(at.x, at.y), source, QRect(from.x, from.y, w, h));
}
