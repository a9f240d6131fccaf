/*
 * Lays out and draws the triangle of a ternary graph. layout reserves margins measured from the
 * fonts and reduces the geometry to a side length and the bottom-left corner; toScreen turns
 * shares into pixels from those two values alone. draw places its grid, numbers and arrows through
 * toScreen, so layout has to run first with options and a painter.
 */
#include "kvtriaxes2.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "kvarrowmark1.h"
#include "kvdrawing.h"
#include "kvoptionplane5.h"
#include "kvplanegeometry.h"
#include "kvpen.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

using namespace KvPlaneGeometry;

int KvTriAxes2::layout(const QRect &rect, const KvOptionPlane5 *opts, QPainter *painter)
{
    m_rect = rect;
    options = opts;
    if (!options || !painter)
        return 0;
    labelA = options->TriGraph_A;
    labelB = options->TriGraph_B;
    labelC = options->TriGraph_C;

    // Room for the numbers ("100" is the widest) and the labels ("Hg" the tallest)
    painter->setFont(options->xAxis.ScaleFont);
    const QSize n = painter->fontMetrics().size(0, QStringLiteral("100"));
    painter->setFont(options->xAxis.NotateMidFont);
    const QSize g = painter->fontMetrics().size(0, QStringLiteral("Hg"));

    // Half a number's height would do for the top corner; below the triangle there must be room
    // for a row of scale numbers and then a row for the label of c.
    const double top = rect.top() + n.height();
    double bottom = rect.bottom() - 1.5 * n.height();
    bottom -= 1.5 * g.height();
    const double left = rect.left() + 2 * n.width();
    const double right = rect.right() - 2 * n.width();
    triangleRect = QRect(QPoint(px(left), px(top)), QPoint(px(right), px(bottom)));

    // The height of an equilateral triangle is side * HeightRatio, so the tighter of height and
    // width decides: 400 wide and 260 high gives 260 / 0.866 = 300. A rectangle too small for its
    // margins gives side 0 instead of a negative one.
    side = std::max(0, px(std::min(triangleRect.height() / HeightRatio, double(triangleRect.width()))));
    const QPoint centre = triangleRect.center();
    // The corner lies half a side left of the centre and half the triangle's height below it,
    // which centres the triangle in its rectangle.
    origin = QPoint(centre.x() - side / 2, px(centre.y() + (side / 2) * HeightRatio));
    return 0;
}

KvPoint KvTriAxes2::toScreen(double a, double b, double c) const
{
    const double s = a + b + c;
    if (s == 0 || !std::isfinite(s))
        return KvPoint(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE);
    // Shares of 20, 30 and 50 land (0.6 + 0.2) * 0.5 = 0.4 of a side to the right of the origin
    // and 0.2 of the height above it.
    return KvPoint(origin.x() + (2 * b / s + a / s) * side * 0.5, origin.y() - (a / s) * side * HeightRatio);
}

void KvTriAxes2::draw(QPainter *painter)
{
    if (!painter || !options)
        return;

    // Grid: ten steps of each share; the 0 lines are the edges
    painter->setPen(options->TriGraph_GridPen);
    // Each step draws the lines of constant a, c and b in that order. For v = 30 the first runs
    // from (30, 0, 70) on the left edge to (30, 70, 0) on the right; at v = 100 each line shrinks
    // to a corner.
    for (int v = 0; v <= 100; v += 10) {
        const int w = 100 - v;
        drawSegment(painter, toScreen(v, 0, w), toScreen(v, w, 0));
        drawSegment(painter, toScreen(0, w, v), toScreen(w, 0, v));
        drawSegment(painter, toScreen(w, v, 0), toScreen(0, v, w));
    }

    // Scale numbers: a up the left edge, b down the right edge, c leftwards along the bottom
    const QFont numberFont = options->xAxis.ScaleFont;
    painter->setFont(numberFont);
    painter->setPen(KvPen(options->xAxis.scaleColor));
    // The height of a scale number is the unit for all offsets below, so labels and arrows move
    // outwards with the number font.
    const double h = painter->fontMetrics().size(0, QStringLiteral("100")).height();
    for (int v = 0; v <= 100; v += 10) {
        const QString t = formatNumber(v, 1);
        const KvPoint l = toScreen(v, 0, 100 - v);
        drawRotatedText(painter, px(l.x - 0.3 * h), px(l.y + 0.5 * h), Qt::AlignRight | Qt::AlignBottom, t, 0);
        const KvPoint r = toScreen(100 - v, v, 0);
        drawRotatedText(painter, px(r.x + 0.5 * h), px(r.y + 0.5 * h), Qt::AlignLeft | Qt::AlignBottom, t, 0);
        const KvPoint b = toScreen(0, 100 - v, v);
        drawRotatedText(painter, px(b.x), px(b.y + 0.3 * h), Qt::AlignHCenter | Qt::AlignTop, t, 0);
    }

    // Corner labels beside the middles of the edges
    painter->setFont(options->xAxis.NotateMidFont);
    painter->setPen(KvPen(options->xAxis.notateMidColor));
    const QFontMetrics fm = painter->fontMetrics();
    const double midY = origin.y() - 0.5 * side * HeightRatio;
    {
        const double k = fm.size(0, labelA).height();
        // The distance from the edge, applied along its outward normal (-HeightRatio, -0.5), which
        // has length 1; the label of b mirrors it.
        const double d = 2 * h + 0.3 * k;
        const double x = origin.x() + side / 4.0;
        drawRotatedText(painter, px(x - d * HeightRatio), px(midY - d * 0.5), Qt::AlignHCenter | Qt::AlignBottom,
                        labelA, 300);
    }
    {
        const double k = fm.size(0, labelB).height();
        const double d = 2 * h + 0.3 * k;
        const double x = origin.x() + 0.75 * side;
        drawRotatedText(painter, px(x + d * HeightRatio), px(midY - d * 0.5), Qt::AlignHCenter | Qt::AlignBottom,
                        labelB, 60);
    }
    drawRotatedText(painter, px(origin.x() + side / 2.0), px(origin.y() + 1.5 * h), Qt::AlignHCenter | Qt::AlignTop,
                    labelC, 0);

    // Arrows beside the edges, pointing the way each scale grows
    const double k = fm.size(0, labelC).height();
    const double t = 1.5 * h - 0.1 * k;
    KvArrowMark1 arrow;
    KvPen arrowPen{QColor(Qt::black)};
    arrowPen.setWidthPoints(0.25);
    arrow.setPen(arrowPen);
    arrow.setFillColor(Qt::black, 255);
    auto drawArrow = [&](KvPoint p1, KvPoint p2, const KvPoint &shift) {
        // Checked before the shift, because a shifted missing value could pass for a placed point.
        if (!isPlaced(p1) || !isPlaced(p2))
            return;
        p1 = p1 + shift;
        p2 = p2 + shift;
        painter->setPen(options->TriGraph_GridPen);
        drawSegment(painter, p1, p2);
        arrow.draw(painter, p2, p1, 3, 10, false);
    };
    // Each arrow covers the middle 30 percent of its edge, from share 35 to 65, moved outwards by
    // t along the edge's normal.
    drawArrow(toScreen(35, 0, 65), toScreen(65, 0, 35), KvPoint(-HeightRatio * t, -0.5 * t));
    drawArrow(toScreen(65, 35, 0), toScreen(35, 65, 0), KvPoint(HeightRatio * t, -0.5 * t));
    drawArrow(toScreen(0, 65, 35), toScreen(0, 35, 65), KvPoint(0, t));
}
