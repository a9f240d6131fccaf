/*
 * Draws the end mark of a line in the direction from a reference point to the tip, and returns a
 * square around the mark's anchor. draw checks the coordinates, works out the anchor and the
 * half-size step u, sets the painter's pen and brush, and then builds each style from one to three
 * calls to the head, bar, slash and circle helpers. The pen and brush members have to be set
 * before draw. The painter is not restored, so it keeps the pen and brush set here.
 */
#include "kvarrowmark1.h"

#include "kvdrawing.h"
#include "tbnnumeric.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

static constexpr double DegreesPerRadian = 57.29577951;
// Bounds the tip, reference and size in draw, which keeps their sums far inside the int range when
// the corners are converted.
static constexpr double DrawLimit = 1000000.0;

void KvArrowMark1::setFillColor(QColor color, int alpha)
{
    // This replaces the alpha the colour came with, so 255 makes even a half-transparent colour
    // opaque.
    color.setAlpha(alpha);
    brush = QBrush(color, Qt::SolidPattern);
}

void KvArrowMark1::setPenAndFill(const KvPen &p)
{
    pen = p;
    setFillColor(p.color(), 255);
}

// The unit vector from q towards t, (0, 0) when they coincide.
static KvPoint unitFrom(const KvPoint &q, const KvPoint &t)
{
    KvPoint d = t - q;
    d.normalize();
    return d;
}

// The perpendicular (-y, x) of v, scaled to the length (a negative length turns it round).
static KvPoint across(const KvPoint &v, double length)
{
    KvPoint w(-v.y, v.x);
    // Only the direction of v matters, as its length is replaced: (10, 0) with length 5 gives (0,
    // 5).
    w.setLength(length);
    return w;
}

// With t (100, 50), q (0, 50) and size 10, d is (10, 0) and w is (0, 5), so the back corners are
// (90, 55) and (90, 45). A negative size puts the corners on the far side of t, so the head points
// back towards q.
void KvArrowMark1::drawHead(QPainter *painter, Head head, const KvPoint &t, const KvPoint &q, double size)
{
    const KvPoint d = unitFrom(q, t) * size;
    const KvPoint w = across(d, size / 2);
    const KvPoint l = t - d + w;
    const KvPoint r = t - d - w;
    switch (head) {
    case Open:
        painter->drawLine(QLineF(l.toPointF(), t.toPointF()));
        painter->drawLine(QLineF(r.toPointF(), t.toPointF()));
        break;
    case Triangle:
        painter->drawPolygon(QPolygonF({l.toPointF(), t.toPointF(), r.toPointF()}), Qt::OddEvenFill);
        break;
    case Barbed: {
        // The fourth corner dents the back edge to half the head's depth, at (95, 50) in the
        // example above.
        const KvPoint notch = t - d * 0.5;
        painter->drawPolygon(QPolygonF({l.toPointF(), t.toPointF(), r.toPointF(), notch.toPointF()}),
                             Qt::OddEvenFill);
        break;
    }
    case Sector: {
        if (!(std::fabs(t.x - q.x) > 1e-8 || std::fabs(t.y - q.y) > 1e-8))
            return;
        const KvPoint toR = r - t;
        const KvPoint toL = l - t;
        // drawPie takes sixteenths of a degree, so 90 degrees would be 1440. The pie is centred on
        // the tip with radius size, and its sides run towards the two back corners.
        const int start = tbnTruncToInt(toR.angle() * DegreesPerRadian * 16);
        const int span = tbnTruncToInt(toR.angleTo(toL) * DegreesPerRadian * 16);
        const int side = tbnTruncToInt(2 * size);
        painter->drawPie(QRect(tbnTruncToInt(t.x - size), tbnTruncToInt(t.y - size), side, side), start, span);
        break;
    }
    }
}

void KvArrowMark1::drawBar(QPainter *painter, const KvPoint &t, const KvPoint &q, double size)
{
    // Half the size on either side of t makes the bar as long as size.
    const KvPoint w = across(unitFrom(q, t) * size, size / 2);
    painter->drawLine(QLineF((t + w).toPointF(), (t - w).toPointF()));
}

void KvArrowMark1::drawSlash(QPainter *painter, const KvPoint &t, const KvPoint &q, double size)
{
    // At size 8 on a line running right, d4 is (2, 0) and w4 is (0, 4), so a slash at (100, 50)
    // runs from (98, 46) to (102, 54).
    const KvPoint d4 = unitFrom(q, t) * (size / 4);
    const KvPoint w4 = across(d4, size / 2);
    painter->drawLine(QLineF((t - d4 - w4).toPointF(), (t + d4 + w4).toPointF()));
}

// Solid uses m_solidBrush, so draw has to prepare that brush before calling this.
void KvArrowMark1::drawCircle(QPainter *painter, Fill fill, const KvPoint &t, int size)
{
    if (fill == White)
        painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    else if (fill == Empty)
        painter->setBrush(Qt::NoBrush);
    else
        painter->setBrush(m_solidBrush);
    drawEllipseChecked(painter, t.toPointF(), size, size);
}

QRect KvArrowMark1::draw(QPainter *painter, KvPoint tip, KvPoint reference, int style, int size, bool offset)
{
    if (!tip.isWithin(DrawLimit) || !reference.isWithin(DrawLimit) || std::abs(double(size)) > DrawLimit)
        return QRect();

    const KvPoint p = tip;
    const KvPoint q = reference;
    // The integer division drops a half: size 5 steps by 2, though the helpers still get the full
    // 5.
    const KvPoint u = unitFrom(q, p) * double(size / 2);
    // Single arrowheads sit at a and so follow offset; bars, slashes and circles standing alone
    // use p and stay put.
    const KvPoint a = offset ? p + u : p;
    const double s = size;
    const QRect box(QPoint(tbnTruncToInt(a.x - size), tbnTruncToInt(a.y - size)),
                    QPoint(tbnTruncToInt(a.x + size), tbnTruncToInt(a.y + size)));
    // Without a painter the call only measures.
    if (!painter)
        return box;

    // Working on a copy gives a dashed line a solid mark while the pen member keeps its dashes.
    QPen linePen = pen;
    linePen.setStyle(Qt::SolidLine);
    linePen.setCapStyle(Qt::RoundCap);
    m_solidBrush = brush;
    m_solidBrush.setStyle(Qt::SolidPattern);
    painter->setPen(linePen);
    painter->setBrush(m_solidBrush);

    switch (style) {
    case 1: drawHead(painter, Open, a, q, s); break;
    case 2: drawHead(painter, Triangle, a, q, s); break;
    case 3: drawHead(painter, Barbed, a, q, s); break;
    case 4: drawHead(painter, Sector, a, q, s); break;
    case 5: drawBar(painter, p, q, s); break;
    case 6: drawCircle(painter, Solid, p, size); break;
    case 7: drawCircle(painter, White, p, size); break;
    case 8: drawCircle(painter, Empty, p, size); break;
    case 9:
        drawHead(painter, Open, a - u, q, s);
        drawHead(painter, Open, a, q, s);
        break;
    case 10: drawSlash(painter, p, q, s); break;
    // At size 10, u is 5 long, so these slashes lie 2 either side of p; the triple below keeps the
    // same spacing of 4.
    case 11:
        drawSlash(painter, p - u * 0.4, q, s);
        drawSlash(painter, p + u * 0.4, q, s);
        break;
    case 12:
        drawSlash(painter, p - u * 0.8, q, s);
        drawSlash(painter, p, q, s);
        drawSlash(painter, p + u * 0.8, q, s);
        break;
    case 13:
        drawHead(painter, Triangle, a - u, q, s);
        drawHead(painter, Triangle, a, q, s);
        break;
    case 14:
        drawHead(painter, Barbed, a - u, q, s);
        drawHead(painter, Barbed, a, q, s);
        break;
    // The negative size turns the rear head round. At size 10 it spans 15 to 5 behind a, and the
    // front head spans 0 to 10 ahead, leaving a gap between them.
    case 15:
        drawHead(painter, Open, a - u * 3, q, -s);
        drawHead(painter, Open, a + u * 2, q, s);
        break;
    case 16:
        drawHead(painter, Triangle, a - u * 3, q, -s);
        drawHead(painter, Triangle, a + u * 2, q, s);
        break;
    case 17:
        drawHead(painter, Barbed, a - u * 3, q, -s);
        drawHead(painter, Barbed, a + u * 2, q, s);
        break;
    case 18:
        drawHead(painter, Open, a, q, s);
        drawBar(painter, a, q, s);
        break;
    case 19:
        drawBar(painter, p - u * 0.25, q, s);
        drawBar(painter, p + u * 0.25, q, s);
        break;
    case 20:
        drawBar(painter, p, q, s);
        drawBar(painter, p - u * 0.5, q, s);
        drawBar(painter, p + u * 0.5, q, s);
        break;
    // Here the tips are a full size apart for even sizes, so the heads meet end to end, where
    // style 13 overlaps them by half.
    case 21:
        drawHead(painter, Triangle, a - u * 2, q, s);
        drawHead(painter, Triangle, a, q, s);
        break;
    // An unknown style draws nothing, yet the square is still returned and the painter's pen and
    // brush have already changed.
    default:
        break;
    }
    return box;
}
