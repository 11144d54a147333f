#pragma once
// The real windows over a folder whose skin is noise: every pixel of it is
// different from its neighbours, so a block copied from the wrong place, or
// drawn in the wrong look, never matches the block it should have been.
#include "app/NameScroll.h"
#include "mainwindow/SkinLayout.h"
#include "PlayerFixture.h"

#include <QColor>
#include <QImage>
#include <random>

inline QImage NoiseImage(int w, int h, unsigned seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
    return image;
}

inline void WriteImage(const TestFolder &folder, const QString &relative, const QImage &image)
{
    ASSERT_TRUE(image.save(folder.path(relative), "BMP")) << relative.toStdString();
}

// The pixels of `w` x `h` at `at` of `frame` are those of `source` at `from`.
inline ::testing::AssertionResult SameBlock(const QImage &frame, Spot at, const QImage &source, Spot from, int w,
                                            int h)
{
    const QImage got = frame.copy(at.x, at.y, w, h).convertToFormat(QImage::Format_RGB32);
    const QImage want = source.copy(from.x, from.y, w, h).convertToFormat(QImage::Format_RGB32);
    if (got == want) return ::testing::AssertionSuccess();
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differ += got.pixel(x, y) != want.pixel(x, y);
    return ::testing::AssertionFailure() << "frame (" << at.x << ", " << at.y << ") " << w << " x " << h
                                         << " is not source (" << from.x << ", " << from.y << "): " << differ
                                         << " pixels differ";
}

struct FrameFixture : PlayerFixture {
    static constexpr QRgb TextColor = 0xFFFF00FFu;  // written at the skin's text-colour pixel

    QImage skin = NoiseImage(SkinWidth, SkinHeight, 1);
    QImage menu = NoiseImage(MenuWidth, MenuHeight, 2);

    FrameFixture()
    {
        skin.setPixel(SkinSource::TextColor.x, SkinSource::TextColor.y, TextColor);
        WriteImage(folder, "res/pl1.bmp", skin);
        WriteImage(folder, "res/menu.bmp", menu);
    }
    // One frame of `screen` with the mouse at (x, y).
    const QImage &render(MainScreen screen, int x = -1, int y = -1)
    {
        state().ActiveScreen = screen;
        state().MouseX = x;
        state().MouseY = y;
        // As the frame tick does before it draws: the name's scroll step.
        ScrollName(state());
        mainWindow().RenderFrame();
        return state().FrameBitmap;
    }
    const QImage &frame() { return state().FrameBitmap; }
};

// Text drawn over `rect` of the frame, whose background is `background` at
// `from`: `inked` pixels changed, and `foreign` of them are no blend of their
// background pixel toward `color` (edges of glyphs are partly covered).
struct Ink {
    int inked = 0, foreign = 0;
};

inline Ink InkIn(const QImage &frame, QRect rect, const QImage &background, Spot from, QRgb color)
{
    Ink ink;
    const int t[3] = {qRed(color), qGreen(color), qBlue(color)};
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const QRgb p = frame.pixel(rect.x() + x, rect.y() + y);
            const QRgb b = background.pixel(from.x + x, from.y + y);
            if ((p & 0xFFFFFFu) == (b & 0xFFFFFFu)) continue;
            ++ink.inked;
            const int pc[3] = {qRed(p), qGreen(p), qBlue(p)}, bc[3] = {qRed(b), qGreen(b), qBlue(b)};
            int k = 0;
            for (int c = 1; c < 3; ++c)
                if (std::abs(t[c] - bc[c]) > std::abs(t[k] - bc[k])) k = c;
            if (std::abs(t[k] - bc[k]) < 16) continue;  // too close to the colour to tell
            const double a = double(pc[k] - bc[k]) / (t[k] - bc[k]);
            bool blend = a > -0.05 && a < 1.05;
            for (int c = 0; c < 3; ++c) blend = blend && std::abs(bc[c] + a * (t[c] - bc[c]) - pc[c]) <= 4;
            ink.foreign += !blend;
        }
    }
    return ink;
}

#define EXPECT_INK(ink, what)                                 \
    do {                                                      \
        const Ink got_ = (ink);                               \
        EXPECT_GT(got_.inked, 20) << what << ": no text";     \
        EXPECT_EQ(got_.foreign, 0) << what << ": other colour"; \
    } while (false)

// Pixels of exactly `color` in the block.
// Pixels of exactly `color` in the block.
inline int CountColor(const QImage &image, QRect block, QRgb color)
{
    int n = 0;
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x) n += (image.pixel(x, y) | 0xFF000000u) == color;
    return n;
}
