#include "tbngraphcomponent.h"

#include "kvgraphextents.h"
#include "kvplane5.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TbnGraphComponent::TbnGraphComponent() = default;

TbnGraphComponent::~TbnGraphComponent()
{
    qDeleteAll(componentBins);
}

void TbnGraphComponent::drawUnderAxes(QPainter *, int, KvPlane5 *, TabulonData3 *, KvGraphExtents *,
                                      TbnRegionMap *)
{
}

void TbnGraphComponent::drawOverAxes(QPainter *, int, KvPlane5 *, TabulonData3 *, KvGraphExtents *,
                                     TbnRegionMap *)
{
}

void TbnGraphComponent::computeExtents(int, TabulonData3 *, KvGraphExtents *)
{
}

double TbnGraphComponent::binLow(TabulonValue v)
{
    return v.value;
}

double TbnGraphComponent::binMid(TabulonValue v)
{
    return (v.value + v.upper) * 0.5;
}

double TbnGraphComponent::binHigh(TabulonValue v)
{
    return v.upper;
}

double TbnGraphComponent::valueLow(TabulonValue v)
{
    return binLow(v);
}

double TbnGraphComponent::valueMid(TabulonValue v)
{
    return binMid(v);
}

double TbnGraphComponent::valueHigh(TabulonValue v)
{
    return binHigh(v);
}

void TbnGraphComponent::findBin(const TabulonValue &v, KvGraphExtents *extents)
{
    currentBin = extents ? extents->findBin(v) : -1;
}

double TbnGraphComponent::currentBinCount(KvGraphExtents *extents) const
{
    if (!extents || currentBin < 0 || currentBin >= extents->bins.size())
        return 0;
    return extents->bins[currentBin].frequency;
}

void TbnGraphComponent::addToCurrentBin(double amount, KvGraphExtents *extents)
{
    if (!extents || currentBin < 0 || currentBin >= extents->bins.size())
        return;
    extents->bins[currentBin].frequency += amount;
}

bool TbnGraphComponent::screenPoint(const KvPlane5 *plane, double x, double y, KvPoint &out)
{
    if (!plane)
        return false;
    const KvPoint p = plane->dataToScreen(x, y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x == Tbn_MISSING_VALUE || p.y == Tbn_MISSING_VALUE)
        return false;
    out = p;
    return true;
}

bool TbnGraphComponent::onScale(const KvPlane5 *plane, double x, double y)
{
    return plane && plane->containsPoint(x, y);
}

bool TbnGraphComponent::onXScale(const KvPlane5 *plane, double x)
{
    return plane && plane->axisX && plane->axisX->scaleMin() <= x && x <= plane->axisX->scaleMax();
}

bool TbnGraphComponent::cutToDataArea(const KvPlane5 *plane, QLineF *line)
{
    if (!plane || !line)
        return false;
    const QRectF area = plane->dataArea();
    if (area.isNull())
        return false;
    // Liang-Barsky: the line's parameter range within each pair of edges.
    const QPointF a = line->p1();
    const QPointF d = line->p2() - a;
    double t0 = 0, t1 = 1;
    const double p[4] = { -d.x(), d.x(), -d.y(), d.y() };
    const double q[4] = { a.x() - area.left(), area.right() - a.x(), a.y() - area.top(), area.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    *line = QLineF(a + d * t0, a + d * t1);
    return true;
}

QVector<QPolygonF> TbnGraphComponent::cutToDataArea(const KvPlane5 *plane, const QPolygonF &polyline)
{
    QVector<QPolygonF> runs;
    for (int i = 1; i < polyline.size(); ++i) {
        QLineF piece(polyline.at(i - 1), polyline.at(i));
        if (!cutToDataArea(plane, &piece))
            continue;
        // A piece that starts where the last run ends carries it on.
        if (runs.isEmpty() || runs.last().last() != piece.p1())
            runs.append(QPolygonF({ piece.p1() }));
        runs.last().append(piece.p2());
    }
    return runs;
}

void TbnGraphComponent::drawPolylineInArea(QPainter *painter, const KvPlane5 *plane, const QPolygonF &polyline)
{
    if (!painter)
        return;
    if (!leavesDataArea(plane, polyline.boundingRect())) {
        painter->drawPolyline(polyline);
        return;
    }
    for (const QPolygonF &run : cutToDataArea(plane, polyline))
        painter->drawPolyline(run);
}

bool TbnGraphComponent::leavesDataArea(const KvPlane5 *plane, const QRectF &bounds)
{
    if (!plane)
        return false;
    return !inDataArea(plane, bounds.topLeft()) || !inDataArea(plane, bounds.bottomRight());
}

bool TbnGraphComponent::inDataArea(const KvPlane5 *plane, const QPointF &point)
{
    // Half a pixel of slack: a mark ending at the edge itself is not cut.
    return plane && plane->dataArea().adjusted(-0.5, -0.5, 0.5, 0.5).contains(point);
}

TbnGraphComponent::AreaClip::AreaClip(QPainter *p, const KvPlane5 *plane, bool needed)
{
    if (!p || !plane || !needed)
        return;
    painter = p;
    painter->save();
    painter->setClipRect(plane->dataArea(), Qt::IntersectClip);
}

TbnGraphComponent::AreaClip::~AreaClip()
{
    if (painter)
        painter->restore();
}
