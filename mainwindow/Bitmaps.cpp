/*
 * Turns image files into 32-bit QImages that frames can be copied from, and finds which part of a
 * frame changed between two such images. The file name functions build paths under AppDir for
 * ReadImage, which rejects bad files by throwing and pads small ones. SkinTextColor and
 * ChangedRect then work directly on pixels, so they depend on the size and the four-byte format
 * that ReadImage establishes.
 */
#include "mainwindow/Bitmaps.h"

#include "platform/Errors.h"
#include "app/PlayerState.h"
#include "platform/BmpCheck.h"

#include <QFile>
#include <QFontDatabase>
#include <QImageReader>

#include <algorithm>
#include <cstring>

QString SkinFileName(const PlayerState &state)
{
    return state.AppDir + QStringLiteral("res/pl%1.bmp").arg(state.SkinIndex);
}

QString MenuFileName(const PlayerState &state)
{
    return state.AppDir + QStringLiteral("res/menu.bmp");
}

QImage ReadImage(const QString &fileName, int minWidth, int minHeight)
{
    QFile file(fileName);
    OpenForReading(file);
    const auto unreadable = [&](const QString &why) {
        return FileError(QStringLiteral("Cannot read the image in \"%1\". %2").arg(fileName, why));
    };
    // Peeking leaves the file position at the start, so the reader below still sees the whole
    // header.
    const QByteArray head = file.peek(BmpHeaderBytes);
    if (const QString shortfall = BmpShortfall(head, file.size()); !shortfall.isEmpty()) throw unreadable(shortfall);
    QImageReader reader(&file);
    // A bitmap goes straight to the toolkit's own reader: finding the format
    // by content would load every image plugin first.
    if (head.startsWith("BM")) {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    }
    // A compressed file of a few bytes can declare any size.
    const auto tooLarge = [&](QSize size) {
        return unreadable(QStringLiteral("Its header declares %1 x %2 pixels; an image has at most %3 x %3")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(MaxImageSide));
    };
    // The size is invalid (-1 x -1) when the format cannot tell it before decoding. That passes
    // this test, which is why the decoded image is measured again below.
    const QSize declared = reader.size();
    if (declared.width() > MaxImageSide || declared.height() > MaxImageSide) throw tooLarge(declared);
    QImage image = reader.read();
    if (image.isNull()) throw unreadable(reader.errorString());
    if (image.width() > MaxImageSide || image.height() > MaxImageSide) throw tooLarge(image.size());
    image.convertTo(QImage::Format_RGB32);
    // A smaller image than its layout reads black where it has no pixels, so
    // every copy of a frame stays inside the image.
    if (image.width() < minWidth || image.height() < minHeight) {
        // Each side grows on its own: a 600 x 200 image with a minimum of 530 x 300 becomes 600 x
        // 300, and nothing is cropped.
        QImage padded(qMax(image.width(), minWidth), qMax(image.height(), minHeight), QImage::Format_RGB32);
        padded.fill(Qt::black);
        QPainter(&padded).drawImage(0, 0, image);
        image = padded;
    }
    return image;
}

QColor SkinTextColor(const QImage &skin)
{
    // The skin must cover this pixel, so it has to be read with a large enough minimum size.
    return QColor(skin.pixel(SkinSource::TextColor.x, SkinSource::TextColor.y));
}

// ---- The main window's bitmaps

// "Courier" where the system has it, else the fixed-pitch face we ship with.
QFont FrameFont()
{
    if (QFontDatabase::hasFamily(QStringLiteral("Courier"))) {
        QFont courier(QStringLiteral("Courier"));
        courier.setPointSize(8);
        return courier;
    }
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(11);
    return mono;
}

QRect ChangedRect(const QImage &before, const QImage &after)
{
    return ChangedRect(before, after, after.rect());
}

QRect ChangedRect(const QImage &before, const QImage &after, QRect area)
{
    // Only `after` bounds the area; `before` must be at least as large, since its rows are read
    // unchecked.
    area &= after.rect();
    if (area.isEmpty()) return {};
    const int x0 = area.left(), x1 = area.right();
    const size_t rowBytes = size_t(area.width()) * 4;
    const auto same = [&](int y) {
        return std::memcmp(before.constScanLine(y) + x0 * 4, after.constScanLine(y) + x0 * 4, rowBytes) == 0;
    };
    int top = area.top();
    while (top <= area.bottom() && same(top)) ++top;
    // Past this point row `top` differs, so the upward scan can stop there without testing it
    // again.
    if (top > area.bottom()) return {};
    int bottom = area.bottom();
    while (bottom > top && same(bottom)) --bottom;
    // Starts inside out, and each row can only widen the span. For columns 10 to 19 it begins as
    // left 20, right 9; a first row differing at 12 and 15 makes it 12 to 15, and later rows
    // compare only columns outside that.
    int left = x1 + 1, right = x0 - 1;
    for (int y = top; y <= bottom; ++y) {
        const auto *a = reinterpret_cast<const quint32 *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const quint32 *>(after.constScanLine(y));
        int x = x0;
        while (x < left && a[x] == b[x]) ++x;
        left = std::min(left, x);
        int r = x1;
        while (r > right && a[r] == b[r]) --r;
        right = std::max(right, r);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
