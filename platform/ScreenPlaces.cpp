#include "platform/ScreenPlaces.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace {
// A title bar is about this tall, and this much of its width is enough to take hold of it.
constexpr int TitleHeight = 24;
constexpr int HoldWidth = 64;
}  // namespace

QPoint VisiblePlace(QPoint topLeft, QSize size, const QList<QRect> &screens)
{
    if (screens.isEmpty()) return topLeft;
    const QRect title(topLeft, QSize(std::max(size.width(), 1), TitleHeight));
    for (const QRect &area : screens) {
        const QRect held = area.intersected(title);
        if (held.width() >= std::min(HoldWidth, title.width()) && held.height() >= TitleHeight / 2) return topLeft;
    }
    // The nearest screen, centre to centre.
    const QPoint centre = QRect(topLeft, size).center();
    const QRect *nearest = &screens.first();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect &area : screens) {
        const QPoint d = area.center() - centre;
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (distance < best) {
            best = distance;
            nearest = &area;
        }
    }
    const QRect &a = *nearest;
    // Wholly inside; a window larger than the area keeps its top left corner on it.
    const int x = std::max(a.left(), std::min(topLeft.x(), a.right() + 1 - size.width()));
    const int y = std::max(a.top(), std::min(topLeft.y(), a.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

QPoint VisiblePlace(QPoint topLeft, QSize size)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    return VisiblePlace(topLeft, size, areas);
}
