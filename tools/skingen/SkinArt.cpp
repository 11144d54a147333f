/*
 * Paints the bitmaps a skin is made of, from a theme's colours and plain vector shapes. DrawSkin
 * lays out one sheet holding three screen backgrounds and the loose pieces that go on top of them,
 * while DrawMenuImage does the same for the about screen with colours of its own. Backgrounds must
 * be painted first, because a loose piece starts as a copy of the background pixels it will later
 * cover, and its button, tile or indicator is drawn over that copy. The helpers keep no state
 * between calls: they get the painter, the theme and a place, and the grain of brushed faces comes
 * from a fixed seed, so a theme gives the same picture on each run.
 */
#include "SkinArt.h"

#include "mainwindow/SkinLayout.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <random>

namespace {

using Paint = std::function<void(QPainter &)>;

// Goes from a to b in a straight line per channel: t = 0 gives a, 1 gives b, and 0.22 gives a with
// 22 % of the way to b. Alpha is not carried over, so the result is opaque. Keep t within 0 to 1,
// as the callers do, since fromRgbF rejects channels out of range.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QRectF box(Spot at, double w, double h)
{
    return QRectF(at.x, at.y, w, h);
}

// ---------------------------------------------------------------- symbols
// Every symbol is drawn in a 24 x 24 design square, scaled into its place.

enum class Symbol {
    Play, Stop, Pause, Previous, Next, Add, Playlist, Menu, VolumeDown, VolumeUp, Back,
    Associate, Sleep, Settings, About, Globe, Code, Repeat, Shuffle, Video, Left, Right
};

// The outline shared by both volume symbols. It ends at x = 12, which leaves the right half of the
// square for the minus or plus.
QPainterPath speaker()
{
    QPainterPath p;
    p.moveTo(3, 9);
    p.lineTo(7, 9);
    p.lineTo(12, 4.5);
    p.lineTo(12, 19.5);
    p.lineTo(7, 15);
    p.lineTo(3, 15);
    p.closeSubpath();
    return p;
}

// Built around the origin, because rotate() turns about (0, 0), and moved to the middle of the 24
// x 24 square at the end.
QPainterPath gear()
{
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // A tooth spans radius 4.5 to 10.5, so it is rooted 3 units inside the ring of radius 7.5
        // and stands out 3 beyond it. Eight of them at 45 degrees close the circle.
        tooth.addRoundedRect(QRectF(-2.2, -10.5, 4.4, 6), 1, 1);
        teeth.addPath(QTransform().rotate(45.0 * i).map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 7.5, 7.5);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 3.2, 3.2);
    // United first and cut afterwards, so the hole goes through whatever lies in the middle, and
    // overlapping outlines merge instead of cancelling under the fill rule.
    return QTransform().translate(12, 12).map(ring.united(teeth).subtracted(hole));
}

// Maps the 24 x 24 design square onto the given place and draws with the colour as fill and no
// outline. Width and height scale separately, so a place that is not square stretches the symbol.
// Pen widths are in design units and scale too: 2.2 in a place 12 wide comes out 1.1 pixels. Cases
// that stroke lines set pen and brush themselves and switch back before their filled parts; the
// save and restore pair keeps all this from the caller.
void drawSymbol(QPainter &p, Symbol s, const QRectF &where, const QColor &color)
{
    p.save();
    p.translate(where.topLeft());
    p.scale(where.width() / 24.0, where.height() / 24.0);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    QPen line(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (s) {
    case Symbol::Play:
        p.drawPolygon(QPolygonF({{8, 4.5}, {8, 19.5}, {19.5, 12}}));
        break;
    case Symbol::Left:
        p.drawPolygon(QPolygonF({{17, 4}, {17, 20}, {6, 12}}));
        break;
    case Symbol::Right:
        p.drawPolygon(QPolygonF({{7, 4}, {7, 20}, {18, 12}}));
        break;
    case Symbol::Stop:
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
        break;
    case Symbol::Pause:
        p.drawRoundedRect(QRectF(6, 5, 4.2, 14), 1, 1);
        p.drawRoundedRect(QRectF(13.8, 5, 4.2, 14), 1, 1);
        break;
    case Symbol::Previous:
        p.drawRect(QRectF(5, 6, 2.6, 12));
        p.drawPolygon(QPolygonF({{19, 5.5}, {19, 18.5}, {8.5, 12}}));
        break;
    case Symbol::Next:
        p.drawRect(QRectF(16.4, 6, 2.6, 12));
        p.drawPolygon(QPolygonF({{5, 5.5}, {5, 18.5}, {15.5, 12}}));
        break;
    case Symbol::Add:
        p.drawRoundedRect(QRectF(10.6, 4.5, 2.8, 15), 1, 1);
        p.drawRoundedRect(QRectF(4.5, 10.6, 15, 2.8), 1, 1);
        break;
    case Symbol::Playlist:
        p.drawRect(QRectF(3.5, 5, 11, 2.4));
        p.drawRect(QRectF(3.5, 10, 11, 2.4));
        // The last list line stops at x = 10.5, to leave room for the note, whose head begins at
        // 13.5.
        p.drawRect(QRectF(3.5, 15, 7, 2.4));
        p.drawEllipse(QPointF(16.5, 17.5), 3, 2.5);
        p.drawRect(QRectF(18.2, 6, 1.8, 11.5));
        p.drawPolygon(QPolygonF({{18.2, 6}, {22, 7.5}, {22, 10}, {18.2, 8.5}}));
        break;
    case Symbol::Menu:
        // Four squares of 6.5 with a gap of 2 between them, spanning 4.5 to 19.5 both ways and so
        // centred.
        for (double x : {4.5, 13.0})
            for (double y : {4.5, 13.0}) p.drawRoundedRect(QRectF(x, y, 6.5, 6.5), 1.5, 1.5);
        break;
    case Symbol::VolumeDown:
    case Symbol::VolumeUp:
        p.drawPath(speaker());
        p.drawRect(QRectF(14.5, 10.8, 7, 2.4));
        // The upright bar has its middle at (18, 12), the same as the flat one, which turns the
        // minus into a plus.
        if (s == Symbol::VolumeUp) p.drawRect(QRectF(16.8, 8.5, 2.4, 7));
        break;
    case Symbol::Back: {
        // The bent shaft is an open path, so it is stroked without a brush; a fill would close it
        // into a blob.
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(7, 9);
        arc.lineTo(14, 9);
        arc.cubicTo(22, 9, 22, 19, 14, 19);
        arc.lineTo(9, 19);
        p.drawPath(arc);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // The head spans x 3 to 9 and covers the start of the shaft at x = 7; both are centred on
        // y = 9.
        p.drawPolygon(QPolygonF({{3, 9}, {9, 3.8}, {9, 14.2}}));
        break;
    }
    case Symbol::Associate: {
        QPen page(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(page);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({{5.5, 3}, {14, 3}, {19, 8}, {19, 21}, {5.5, 21}}));
        // The fold: it joins the two ends of the cut corner, (14, 3) and (19, 8), through the
        // point (14, 8).
        p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({{9.5, 11}, {9.5, 18}, {15.5, 14.5}}));
        break;
    }
    case Symbol::Sleep: {
        QPainterPath moon, bite;
        moon.addEllipse(QPointF(10.5, 13), 8, 8);
        bite.addEllipse(QPointF(15, 9.5), 7, 7);
        // Taking the smaller circle, set up and to the right, out of the larger one leaves a
        // crescent open to the upper right, where the Z is drawn.
        p.drawPath(moon.subtracted(bite));
        p.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{16, 3}, {21, 3}, {16, 8}, {21, 8}}));
        break;
    }
    case Symbol::Settings:
        p.drawPath(gear());
        break;
    case Symbol::About:
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 7.3), 1.6, 1.6);
        p.drawRoundedRect(QRectF(10.7, 10.2, 2.6, 8), 0.8, 0.8);
        break;
    case Symbol::Globe:
        p.setPen(QPen(color, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawEllipse(QPointF(12, 12), 4.2, 9.5);
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
        // Five units from the centre a circle of radius 9.5 is about 8.1 wide to each side. The
        // line reaches 7.7, so its ends disappear under the ring's stroke.
        p.drawLine(QPointF(4.3, 7), QPointF(19.7, 7));
        p.drawLine(QPointF(4.3, 17), QPointF(19.7, 17));
        break;
    case Symbol::Code:
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({{8, 6}, {2.5, 12}, {8, 18}}));
        p.drawPolyline(QPolygonF({{16, 6}, {21.5, 12}, {16, 18}}));
        p.drawLine(QPointF(13.5, 4.5), QPointF(10.5, 19.5));
        break;
    case Symbol::Repeat: {
        // Drawn for a 13 x 9 cell: a loop with an arrow on its top run.
        p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // The loop is left open: it ends at (21, 9), short of the arrow tip at (19, 6), and its
        // start at x = 13 lies under the arrow's base. Flat caps keep the ends exactly there.
        p.drawPolyline(QPolygonF({{13, 6}, {3, 6}, {3, 18}, {21, 18}, {21, 9}}));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({{12, 1}, {19, 6}, {12, 11}}));
        break;
    }
    case Symbol::Shuffle:
        p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // The two lines mirror each other about y = 12 and run one unit into the arrowheads, whose
        // bases are at x = 16, so no seam shows.
        p.drawPolyline(QPolygonF({{1, 18}, {8, 18}, {14, 6}, {17, 6}}));
        p.drawPolyline(QPolygonF({{1, 6}, {8, 6}, {14, 18}, {17, 18}}));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({{16, 1}, {23, 6}, {16, 11}}));
        p.drawPolygon(QPolygonF({{16, 13}, {23, 18}, {16, 23}}));
        break;
    case Symbol::Video:
        p.setPen(QPen(color, 2.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2.5, 20, 15));
        p.drawLine(QPointF(7, 22), QPointF(17, 22));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPolygon(QPolygonF({{9.5, 5.5}, {9.5, 14.5}, {16, 10}}));
        break;
    }
    p.restore();
}

// ---------------------------------------------------------------- surfaces

void fillBody(QPainter &p, const Theme &t, const QRectF &r, unsigned seed)
{
    // The face runs from bodyTop to bodyBottom over its own height, so faces of different heights
    // show the same two end colours.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, t.bodyTop);
    g.setColorAt(1, t.bodyBottom);
    p.fillRect(r, g);
    if (t.brushed) {
        // A seeded generator makes the grain repeatable. The callers pass different seeds, so
        // neighbouring faces do not show the same streaks.
        std::mt19937 rng(seed);
        // Offsets begin 100 pixels left of the face, so some streaks are already under way at the
        // left edge instead of all starting inside it.
        std::uniform_real_distribution<double> shade(-1, 1), len(40, 260), x(-100, r.width());
        for (double y = r.top(); y < r.bottom(); y += 1) {
            for (int k = 0; k < 3; ++k) {
                const double s = shade(rng);
                // The sign picks white or black and the size sets the opacity: 0.5 gives white at
                // alpha 20, -0.5 black at alpha 13. Dark streaks are kept weaker than light ones.
                QColor c = s > 0 ? QColor(255, 255, 255, int(40 * s)) : QColor(0, 0, 0, int(-26 * s));
                p.fillRect(QRectF(r.left() + x(rng), y, len(rng), 1), c);
            }
        }
    }
    // A lit top edge and a shaded bottom one make the face read as a plate.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 1), t.bevelLight);
    p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1), t.bevelDark);
}

// A display sunk into the face.
void recess(QPainter &p, const Theme &t, const QRectF &r, double radius = 4)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(t.bevelLight);
    // The light shape sits one pixel lower than the edge drawn over it, so just its lower rim
    // stays visible, like light caught on the lip of a hole.
    p.drawRoundedRect(r.adjusted(0, 1, 0, 1), radius, radius);
    p.setBrush(t.panelEdge);
    p.drawRoundedRect(r, radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Darkest at the top, as if the upper edge cast a shadow, and back to the plain panel colour a
    // quarter of the way down.
    g.setColorAt(0, t.panel.darker(115));
    g.setColorAt(0.25, t.panel);
    g.setColorAt(1, t.panel.lighter(106));
    p.setBrush(g);
    // One pixel smaller on each side, which leaves panelEdge as an outline. The radius shrinks by
    // one too, to keep the corners parallel, so callers need a radius above 1.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    p.restore();
}

// Paints from the bottom up: shadow, glow when hovered, face, highlight, symbol. The corners of
// the cell are not painted, so what lies beneath them must already be there; DrawSkin and
// DrawMenuImage copy it in first.
void roundButton(QPainter &p, const Theme &t, const QRectF &cell, Symbol s, bool hovered)
{
    p.save();
    const QPointF c = cell.center();
    const double r = cell.width() / 2 - 1.5;
    p.setPen(Qt::NoPen);
    p.setBrush(t.bevelDark);
    p.drawEllipse(c + QPointF(0, 0.8), r + 1, r + 1);
    if (hovered) {
        // The glow is a full disc, and the face drawn next covers its middle. A hovered face is
        // one pixel smaller in radius, so a ring from r - 1 to r + 1.2 remains, about 2 pixels
        // wide.
        QRadialGradient glow(c, r + 1.5);
        glow.setColorAt(0.75, mix(t.accent, t.faceTop, 0.2));
        glow.setColorAt(1, t.accent);
        p.setBrush(glow);
        p.drawEllipse(c, r + 1.2, r + 1.2);
    }
    QLinearGradient face(cell.topLeft(), cell.bottomLeft());
    face.setColorAt(0, hovered ? t.faceTop.lighter(118) : t.faceTop);
    face.setColorAt(1, hovered ? t.faceBottom.lighter(118) : t.faceBottom);
    p.setBrush(face);
    p.drawEllipse(c, r - (hovered ? 1.0 : 0.0), r - (hovered ? 1.0 : 0.0));
    p.setPen(QPen(t.bevelLight, 1));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: 30 to 150
    // degrees is the top of the button.
    p.drawArc(QRectF(c.x() - r + 2, c.y() - r + 2, 2 * r - 4, 2 * r - 4), 30 * 16, 120 * 16);
    // The symbol takes half the cell's width and is centred, so it follows the button when a
    // smaller cell is passed.
    const double side = cell.width() * 0.5;
    drawSymbol(p, s, QRectF(c.x() - side / 2, c.y() - side / 2, side, side),
               hovered ? t.accent.lighter(112) : t.icon);
    p.restore();
}

// The menu's big buttons: a rounded tile with the symbol low and to the
// right, so the state text written at its top-left corner stays clear.
void tile(QPainter &p, const Theme &t, const QRectF &cell, Symbol s, bool hovered)
{
    p.save();
    const QRectF r = cell.adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    // This shape is the rim: the face below is inset by 2 pixels and leaves that much of it
    // showing, in the accent colour when hovered.
    p.setBrush(hovered ? t.accent : t.bevelDark);
    p.drawRoundedRect(r, 9, 9);
    QLinearGradient face(r.topLeft(), r.bottomLeft());
    face.setColorAt(0, hovered ? t.faceTop.lighter(115) : t.faceTop);
    face.setColorAt(1, hovered ? t.faceBottom.lighter(115) : t.faceBottom);
    p.setBrush(face);
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 7, 7);
    p.setPen(QPen(t.bevelLight, 1));
    p.setBrush(Qt::NoBrush);
    // The highlight stays 9 pixels from either side, the corner radius, so it does not run into
    // the rounding.
    p.drawLine(QPointF(r.left() + 9, r.top() + 2.5), QPointF(r.right() - 9, r.top() + 2.5));
    drawSymbol(p, s, QRectF(r.left() + 24, r.top() + 22, 34, 34), hovered ? t.accent.lighter(112) : t.icon);
    p.restore();
}

// `under` is what the indicator covers on the screen.
void indicator(QPainter &p, const Theme &t, Spot at, const QImage &under, Symbol s, bool on)
{
    // Drawn four times larger and scaled down, so the tiny symbol keeps clean edges.
    QImage big = under.scaled(IndicatorWidth * 4, IndicatorHeight * 4).convertToFormat(QImage::Format_RGB32);
    {
        // The inner block ends this painter before the enlarged image is read for scaling down.
        QPainter q(&big);
        q.setRenderHint(QPainter::Antialiasing);
        if (on) {
            q.setPen(Qt::NoPen);
            // The switched-on state differs in two ways: a faint plate, 22 % accent on the panel
            // colour, and a bright symbol. When off, the symbol is mixed most of the way into the
            // panel.
            q.setBrush(mix(t.panel, t.accent, 0.22));
            q.drawRoundedRect(QRectF(0, 0, big.width(), big.height()), 8, 8);
        }
        // For an indicator 13 pixels wide the enlarged image is 52 wide, so 6 + 40 + 6 centres the
        // symbol.
        drawSymbol(q, s, QRectF(6, 0, 40, 36), on ? t.accent.lighter(115) : mix(t.panel, t.icon, 0.45));
    }
    // Enlarging repeated the background pixels in blocks of 4 x 4, and the smooth shrink averages
    // such blocks again, so the background around the symbol keeps its look.
    p.drawImage(at.x, at.y, big.scaled(IndicatorWidth, IndicatorHeight, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation));
}

// One step of the volume or progress bar. An unlit cell is flat with a darker top line and reads
// as sunken; a lit one fades from a lighter accent down to the accent itself.
void cell(QPainter &p, const Theme &t, Spot at, bool lit)
{
    const QRectF r = box(at, CellWidth, CellHeight);
    if (!lit) {
        p.fillRect(r, t.cellOff);
        p.fillRect(QRectF(at.x, at.y, CellWidth, 1), t.cellOff.darker(130));
        return;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, t.accent.lighter(140));
    g.setColorAt(1, t.accent);
    p.fillRect(r, g);
}

// ---------------------------------------------------------------- pictures

void picture(QPainter &p, const Theme &t, Spot at, int k)
{
    // One square picture in the theme's two art colours. The values 0 to 2 pick a motif and any
    // other falls to the headphones. The clip keeps strokes off the neighbouring pictures on the
    // sheet.
    const QRectF r = box(at, TileSize, TileSize);
    p.save();
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, t.art1.darker(260));
    sky.setColorAt(1, t.art1.darker(160));
    p.fillRect(r, sky);
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    switch (k) {
    case 0: {  // a record
        p.setBrush(QColor(18, 18, 20));
        p.drawEllipse(c, 30, 30);
        p.setBrush(Qt::NoBrush);
        // Six grooves, at radius 12, 15, 18, 21, 24 and 27, between the label of radius 10 and the
        // rim at 30.
        for (double g = 12; g < 29; g += 3) {
            p.setPen(QPen(QColor(60, 60, 66), 0.8));
            p.drawEllipse(c, g, g);
        }
        p.setPen(QPen(QColor(255, 255, 255, 70), 2.5));
        // A gleam from 30 to 70 degrees, at the upper right, along the groove of radius 24.
        p.drawArc(QRectF(c.x() - 24, c.y() - 24, 48, 48), 30 * 16, 40 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(t.art2);
        p.drawEllipse(c, 10, 10);
        p.setBrush(t.art1);
        p.drawEllipse(c, 2, 2);
        break;
    }
    case 1: {  // an equaliser
        const int heights[] = {22, 38, 30, 50, 44, 28, 36, 18};
        for (int i = 0; i < 8; ++i) {
            // Bars are 5.5 wide on a step of 7.5, so the gap is 2; the last one runs from 57.5 to
            // 63.
            const QRectF bar(r.left() + 5 + i * 7.5, r.bottom() - 6 - heights[i], 5.5, heights[i]);
            // The gradient ends at a fixed height near the top of the picture, not at the bar's
            // own top. Colour therefore tells the level: a short bar stays near art1 and a tall
            // one gets closer to art2.
            QLinearGradient g(bar.bottomLeft(), QPointF(bar.left(), r.top() + 8));
            g.setColorAt(0, t.art1);
            g.setColorAt(1, t.art2);
            p.setBrush(g);
            p.drawRect(bar);
        }
        break;
    }
    case 2: {  // sound waves
        p.setBrush(Qt::NoBrush);
        for (int w = 0; w < 3; ++w) {
            QPainterPath wave;
            for (int x = 0; x <= TileSize; ++x) {
                // The second sine is zero at both sides of the picture, so the waves swell from
                // nothing and die away again. Their heights are 18, 13 and 8, and each later wave
                // is longer, shifted, thinner and nearer to art1.
                const double y = c.y() + (18 - 5 * w) * std::sin((x + w * 9) / (6.0 + 2 * w)) *
                                             std::sin(x * M_PI / TileSize);
                // The first point must move: a path that begins with lineTo would draw a line from
                // (0, 0).
                if (x == 0) wave.moveTo(r.left() + x, y);
                else wave.lineTo(r.left() + x, y);
            }
            p.setPen(QPen(mix(t.art2, t.art1, w / 2.0), 2.2 - 0.5 * w));
            p.drawPath(wave);
        }
        break;
    }
    default: {  // headphones
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(t.art2, 5, Qt::SolidLine, Qt::RoundCap));
        // The upper half circle, 0 to 180 degrees, is the band. The cups below mirror each other,
        // at 14 to 26 on both sides of the centre.
        p.drawArc(QRectF(c.x() - 22, c.y() - 24, 44, 44), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(t.art1);
        p.drawRoundedRect(QRectF(c.x() - 26, c.y() - 2, 12, 22), 4, 4);
        p.drawRoundedRect(QRectF(c.x() + 14, c.y() - 2, 12, 22), 4, 4);
        p.setBrush(t.art2);
        p.drawRoundedRect(QRectF(c.x() - 23, c.y() + 2, 6, 14), 2, 2);
        p.drawRoundedRect(QRectF(c.x() + 17, c.y() + 2, 6, 14), 2, 2);
        break;
    }
    }
    p.restore();
}

// ---------------------------------------------------------------- backgrounds

void pictureWell(QPainter &p, const Theme &t, Spot picture)
{
    // Two pixels larger than the picture on each side: one becomes the recess's edge and one stays
    // as a thin frame of panel.
    recess(p, t, QRectF(picture.x - 2, picture.y - 2, TileSize + 4, TileSize + 4), 3);
}

void playerBackground(QPainter &p, const Theme &t, Spot origin)
{
    // Turns screen coordinates into sheet coordinates, so the numbers below can be read as places
    // on the player's screen.
    const auto at = [&](double x, double y, double w, double h) {
        return QRectF(origin.x + x, origin.y + y, w, h);
    };
    fillBody(p, t, at(0, 0, FrameWidth, FrameHeight), 1);
    // The volume unit: its bar between the two buttons.
    recess(p, t, at(Screen::VolumeBar.x - 4, Screen::VolumeBar.y - 4,
                    VolumeCells * CellPitch + 6, CellHeight + 8), 3);
    pictureWell(p, t, Spot{origin.x + Screen::PlayerPicture.x, origin.y + Screen::PlayerPicture.y});
    // The display: name, time, the indicators and the progress bar.
    recess(p, t, at(155, 12, 362, 76), 6);
    p.fillRect(at(160, 44, 352, 1), mix(t.panel, t.icon, 0.18));
    // A groove that carries the transport buttons.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(mix(t.bodyBottom, t.bevelDark, 0.35));
    // The width is the right end minus the left one, with 6 pixels of margin at both. It relies on
    // the play button being the leftmost of the row and the menu button the rightmost.
    p.drawRoundedRect(at(Screen::PlayX - 6, Screen::ButtonRow - 3, Screen::MenuX + ButtonSize + 6 - (Screen::PlayX - 6), ButtonSize + 5), 20, 20);
    p.restore();
}

void menuBackground(QPainter &p, const Theme &t, Spot origin)
{
    fillBody(p, t, QRectF(origin.x, origin.y, FrameWidth, FrameHeight), 2);
    const Spot pic{origin.x + Screen::MenuPicture.x, origin.y + Screen::MenuPicture.y};
    pictureWell(p, t, pic);
    // Arrows below the picture: a click on it steps through the skins.
    drawSymbol(p, Symbol::Left, QRectF(pic.x + 16, pic.y + 74, 12, 12), mix(t.bodyBottom, t.icon, 0.7));
    drawSymbol(p, Symbol::Right, QRectF(pic.x + 40, pic.y + 74, 12, 12), mix(t.bodyBottom, t.icon, 0.7));
    const Spot tiles[] = {Screen::SleepTile, Screen::SettingsTile, Screen::AboutTile};
    const Symbol symbols[] = {Symbol::Sleep, Symbol::Settings, Symbol::About};
    // The normal look of the tiles is part of the background itself, so just their hovered look
    // needs pieces of its own on the sheet.
    for (int i = 0; i < 3; ++i)
        tile(p, t, box(Spot{origin.x + tiles[i].x, origin.y + tiles[i].y}, TileSize, TileSize), symbols[i], false);
}

void settingsBackground(QPainter &p, const Theme &t, Spot origin)
{
    fillBody(p, t, QRectF(origin.x, origin.y, FrameWidth, FrameHeight), 3);
    for (Spot b : {Screen::ExtensionBox, Screen::VideoBox, Screen::LanguageBox}) {
        const QRectF sel(origin.x + b.x, origin.y + b.y, Screen::SelectorWidth, Screen::SelectorHeight);
        recess(p, t, sel, 5);
        // Left and right clicks step the choice back and forth.
        const QColor arrows = mix(t.panel, t.icon, 0.55);
        // The two squares overlap by a pixel, but at this size the triangles fill about the middle
        // half of them, so the arrows stay apart.
        drawSymbol(p, Symbol::Left, QRectF(sel.right() - 25, sel.center().y() - 6, 12, 12), arrows);
        drawSymbol(p, Symbol::Right, QRectF(sel.right() - 14, sel.center().y() - 6, 12, 12), arrows);
        // The label beside the box, on a quiet strip of its own.
        recess(p, t, QRectF(sel.right() + 3, sel.top() + 6, b.y == Screen::ExtensionBox.y ? Screen::Associate.x - 3 - (sel.right() + 3) : 330, 23), 4);
    }
}

}  // namespace

// Paints the whole sheet of one skin. The painter writes into the same image that underlay and the
// indicator loop copy from, so the order below is part of the result.
QImage DrawSkin(const Theme &t)
{
    QImage img(SkinWidth, SkinHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    using namespace SkinSource;

    playerBackground(p, t, PlayerBackground);
    menuBackground(p, t, MenuBackground);
    settingsBackground(p, t, SettingsBackground);
    // Plain face for the rest of the sheet. It fills full-width bands, so it has to come before
    // the pieces drawn there or it would wipe them out.
    fillBody(p, t, QRectF(0, FrameHeight, SkinWidth, PictureRow - FrameHeight), 4);
    fillBody(p, t, QRectF(0, PictureRow, SkinWidth, TileSize), 5);

    // Each piece is drawn over the very pixels it will cover on its screen,
    // so its corners melt into the background.
    const auto underlay = [&](Spot cell, Spot screen, Spot at, int w, int h) {
        // The cell is the target on the sheet, screen is the origin of a background on it, and at
        // is the place within that screen. copy() returns a separate image, so source and target
        // may be in the same one.
        p.drawImage(cell.x, cell.y, img.copy(screen.x + at.x, screen.y + at.y, w, h));
    };
    // The column gives the x of both looks of a button; their rows are NormalRow and HoveredRow.
    struct Button {
        int column;
        Symbol symbol;
        Spot screen, at;
    };
    // Play and Playing have the same place on the screen, so they are drawn over the same
    // background pixels and one can replace the other without a seam.
    const Button buttons[] = {
        {Play, Symbol::Play, PlayerBackground, {Screen::PlayX, Screen::ButtonRow}},
        {Playing, Symbol::Stop, PlayerBackground, {Screen::PlayX, Screen::ButtonRow}},
        {Pause, Symbol::Pause, PlayerBackground, {Screen::PauseX, Screen::ButtonRow}},
        {Previous, Symbol::Previous, PlayerBackground, {Screen::PreviousX, Screen::ButtonRow}},
        {Next, Symbol::Next, PlayerBackground, {Screen::NextX, Screen::ButtonRow}},
        {AddTracks, Symbol::Add, PlayerBackground, {Screen::AddTracksX, Screen::ButtonRow}},
        {Playlist, Symbol::Playlist, PlayerBackground, {Screen::PlaylistX, Screen::ButtonRow}},
        {Menu, Symbol::Menu, PlayerBackground, {Screen::MenuX, Screen::ButtonRow}},
        {VolumeDown, Symbol::VolumeDown, PlayerBackground, Screen::VolumeDown},
        {VolumeUp, Symbol::VolumeUp, PlayerBackground, Screen::VolumeUp},
        {SettingsBack, Symbol::Back, SettingsBackground, Screen::Back},
        {MenuBack, Symbol::Back, MenuBackground, Screen::Back},
    };
    for (const Button &b : buttons) {
        for (bool hovered : {false, true}) {
            const Spot cell{b.column, hovered ? HoveredRow : NormalRow};
            // Taken afresh for both looks, because drawing a button changes its cell.
            underlay(cell, b.screen, b.at, ButtonSize, ButtonSize);
            roundButton(p, t, box(cell, ButtonSize, ButtonSize), b.symbol, hovered);
        }
    }
    for (Spot cell : {Associate, AssociateHovered}) {
        underlay(cell, SettingsBackground, Screen::Associate, ButtonSize, ButtonSize);
        // These two cells are given as spots of their own, not as a column with two rows. The
        // hovered one is told by its x, so the two must not share a column.
        roundButton(p, t, box(cell, ButtonSize, ButtonSize), Symbol::Associate, cell.x == AssociateHovered.x);
    }
    cell(p, t, VolumeCell, false);
    cell(p, t, VolumeCellLit, true);
    cell(p, t, ProgressCell, false);
    cell(p, t, ProgressCellLit, true);
    const struct {
        Spot cell, at;
        Symbol symbol;
        bool on;
    } indicators[] = {{Circle, Screen::CircleIndicator, Symbol::Repeat, false},
                      {CircleOn, Screen::CircleIndicator, Symbol::Repeat, true},
                      {Random, Screen::RandomIndicator, Symbol::Shuffle, false},
                      {RandomOn, Screen::RandomIndicator, Symbol::Shuffle, true},
                      {Video, Screen::VideoIndicator, Symbol::Video, false},
                      {VideoHovered, Screen::VideoIndicator, Symbol::Video, true}};
    // The place is used as a sheet position without adding a background origin. This holds as long
    // as the player's background begins at (0, 0) of the sheet.
    for (const auto &i : indicators)
        indicator(p, t, i.cell, img.copy(i.at.x, i.at.y, IndicatorWidth, IndicatorHeight), i.symbol, i.on);

    // Rows 232-299: the pictures, the menu's hovered tiles and the text colour.
    for (int k = 0; k < 4; ++k) picture(p, t, Spot{TileSize * k, PictureRow}, k);
    const struct {
        Spot cell, at;
        Symbol symbol;
    } tiles[] = {{SleepHovered, Screen::SleepTile, Symbol::Sleep},
                 {SettingsHovered, Screen::SettingsTile, Symbol::Settings},
                 {AboutHovered, Screen::AboutTile, Symbol::About}};
    for (const auto &k : tiles) {
        // The copied pixels already contain the normal tile from the menu background. The hovered
        // tile has the same outline and covers it.
        underlay(k.cell, MenuBackground, k.at, TileSize, TileSize);
        tile(p, t, box(k.cell, TileSize, TileSize), k.symbol, true);
    }
    // A swatch ending at the pixel the player takes its text colour from.
    p.fillRect(QRectF(AboutHovered.x + TileSize + 4, PictureRow + 4,
                      SkinWidth - (AboutHovered.x + TileSize + 4), TileSize - 4), t.text);
    return img;
}

QImage DrawMenuImage()
{
    // The about screen keeps one look under every skin: a night-blue face with
    // a light card where the two black lines are written.
    const Theme t{QStringLiteral("about"),
                  QColor(0x24, 0x2c, 0x3c), QColor(0x15, 0x1a, 0x25), false,
                  QColor(0x10, 0x14, 0x1c), QColor(0x08, 0x0a, 0x10),
                  QColor(0x3a, 0x46, 0x5c), QColor(0x06, 0x08, 0x0c),
                  QColor(0x3c, 0x47, 0x5e), QColor(0x23, 0x2a, 0x38),
                  QColor(0xc9, 0xd6, 0xea), QColor(0x6c, 0xc6, 0xff), QColor(0x20, 0x28, 0x36),
                  QColor(0xe6, 0xee, 0xf8), QColor(0x3d, 0x8b, 0xfd), QColor(0x9f, 0x6b, 0xff)};
    // The screen itself is the top FrameHeight rows; the loose buttons are kept below it in the
    // same image.
    QImage img(MenuWidth, MenuHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillBody(p, t, QRectF(0, 0, FrameWidth, FrameHeight), 6);

    // The card for the two lines.
    const QRectF card(Screen::AboutLine1.x - 8, 3, FrameWidth - Screen::AboutLine1.x + 2, 46);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The card's shadow: the same shape, 1.5 pixels lower in translucent black, drawn first so the
    // card hides all but its lower rim.
    p.drawRoundedRect(card.translated(0, 1.5), 6, 6);
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawRoundedRect(card, 6, 6);

    // The name, large, left of the card.
    QFont logo(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, not points, so the name fits its box whatever the resolution of the output
    // device.
    logo.setPixelSize(44);
    logo.setBold(true);
    p.setFont(logo);
    QLinearGradient ink(QPointF(0, 40), QPointF(0, 92));
    ink.setColorAt(0, QColor(0xe8, 0xf2, 0xff));
    ink.setColorAt(1, t.accent);
    // Text is drawn with the pen, so the gradient has to be the pen's brush. Its y values are
    // image coordinates and fit the text box, which spans 34 to 94.
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(QRectF(18, 34, 210, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("velmot"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(t.icon);
    p.drawText(QRectF(21, 90, 210, 20), Qt::AlignLeft, QStringLiteral("a small media player"));
    // Sound waves rising from the name.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(mix(t.accent, t.bodyTop, i * 0.3), 2));
        // Each step moves the corner by 8 and adds 16 to the size, so the arcs share the centre
        // (197, 51) with radii 11, 19 and 27. They open to the right, from -50 to 50 degrees, and
        // fade towards the background.
        p.drawArc(QRectF(186 - i * 8, 40 - i * 8, 22 + i * 16, 22 + i * 16), -50 * 16, 100 * 16);
    }

    // Below the background: the back button and the two link buttons, normal
    // and hovered, each over the pixels it covers on the screen.
    fillBody(p, t, QRectF(0, FrameHeight, MenuWidth, MenuHeight - FrameHeight), 7);
    const struct {
        Spot cell, at;
        int size;
        Symbol symbol;
        bool hovered;
    } buttons[] = {{MenuSource::Back, Screen::Back, ButtonSize, Symbol::Back, false},
                   {MenuSource::BackHovered, Screen::Back, ButtonSize, Symbol::Back, true},
                   {MenuSource::LeftLink, Screen::LeftLink, LinkSize, Symbol::Globe, false},
                   {MenuSource::LeftLinkHovered, Screen::LeftLink, LinkSize, Symbol::Globe, true},
                   {MenuSource::RightLink, Screen::RightLink, LinkSize, Symbol::Code, false},
                   {MenuSource::RightLinkHovered, Screen::RightLink, LinkSize, Symbol::Code, true}};
    for (const auto &b : buttons) {
        // The screen starts at the image's own origin, so its coordinates need no offset here.
        p.drawImage(b.cell.x, b.cell.y, img.copy(b.at.x, b.at.y, b.size, b.size));
        const QRectF r = box(b.cell, b.size, b.size);
        // Link buttons are drawn 3 pixels smaller on each side, though the copied background still
        // fills the cell. The choice rests on the size alone, so LinkSize must stay different from
        // ButtonSize.
        roundButton(p, t, b.size == ButtonSize ? r : r.adjusted(3, 3, -3, -3), b.symbol, b.hovered);
    }
    return img;
}
