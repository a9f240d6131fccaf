/*
 * Draws one data point marker from lines, ellipses or polygons, all scaled from a single size. The
 * centre and size are checked first, then a solid pen and brush derived from the members are set
 * on the painter, and the style picks the shape. The painter keeps that pen and brush afterwards.
 */
#include "kvpointmark1.h"

#include "kvdrawing.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

static bool inOpenRange(double v)
{
    return v > 0 && v < 50000; // false for NaN
}

void KvPointMark1::draw(QPainter *painter, KvPoint centre, int style, double size)
{
    // These limits keep the int conversions below in range: the longest arm reaches 50000 + 3.5 *
    // 10000 = 85000.
    if (!painter || !inOpenRange(centre.x) || !inOpenRange(centre.y) || !(std::fabs(size) <= 50000))
        return;
    const double x = centre.x, y = centre.y;
    // Shapes are measured in fifths of the size: size 10 gives m = 2, so a dot of radius 4 and a
    // circle of radius 8.
    const double m = size / 5;

    // The painter needs only the pen's pixel width: the width text a KvPen keeps
    // beside it would be formatted anew for every marker of a series.
    QPen outline = pen;
    outline.setStyle(Qt::SolidLine);
    // Points to pixels: at a resolution of 96 the width is 1 pixel.
    outline.setWidthF(0.75 / 72.0 * pen.resolution());
    QBrush fill = brush;
    fill.setStyle(Qt::SolidPattern);
    painter->setPen(outline);
    painter->setBrush(fill);

    // Lines and the square sit on whole pixels.
    const int cx = int(x), cy = int(y);
    const auto line = [&](double x2, double y2) { painter->drawLine(cx, cy, int(x2), int(y2)); };
    const auto plus = [&] {
        line(x - 3.5 * m, y);
        line(x, y - 3.5 * m);
        line(x + 3.5 * m, y);
        line(x, y + 3.5 * m);
    };
    const auto cross = [&] {
        // Truncating the arm length once gives all four diagonals the same whole-pixel reach.
        const int k = int(3 * m);
        line(x - k, y - k);
        line(x + k, y + k);
        line(x + k, y - k);
        line(x - k, y + k);
    };
    const auto circle = [&](double radius) {
        drawEllipseChecked(painter, centre.toPointF(), int(radius), int(radius));
    };

    switch (style) {
    case 0: break;
    case 1: plus(); break;
    case 3: circle(4 * m); break;
    case 4: cross(); break;
    case 5: painter->drawRect(QRect(int(x - 2 * m), int(y - 2 * m), int(4 * m), int(4 * m))); break;
    case 6:
        painter->drawPolygon(QPolygonF({QPointF(x - 3 * m, y), QPointF(x, y - 3 * m), QPointF(x + 3 * m, y),
                                        QPointF(x, y + 3 * m)}),
                             Qt::OddEvenFill);
        break;
    case 8:
        plus();
        cross();
        break;
    case 9:
        // The painter holds its own copy of the brush, so the recoloured one must be set again.
        fill.setColor(Qt::white);
        painter->setPen(outline);
        painter->setBrush(fill);
        circle(4 * m);
        break;
    case 10:
        painter->setBrush(Qt::NoBrush);
        circle(4 * m);
        break;
    default: // 2, 7 and unknown styles
        circle(2 * m);
        break;
    }
}
