/*
 * Supplies the shared geometry of a series' drawing: bin edges, the running total of a bin, the
 * step from data to screen points, and the cutting of marks at the data area. The three drawing
 * helpers first ask leavesDataArea; a mark within the area goes to the painter as it is, and one
 * that reaches out is cut, lines by cutLine and fills by fillInDataArea. Stacking runs through
 * currentBin: findBin must choose the bin before currentBinCount or addToCurrentBin can use it.
 * The drawing and extents hooks do nothing here.
 */
#include "tbngraphcomponent.h"

#include "kvgraphextents.h"
#include "kvplane5.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TbnGraphComponent::TbnGraphComponent() = default;

TbnGraphComponent::~TbnGraphComponent()
{
    // The list holds plain pointers, so a bin left in it must not be deleted elsewhere too.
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
    // Goes through the virtual binLow, so overriding that one alone changes this result as well;
    // the middle and high versions work alike.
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
    // Without extents the choice is cleared to -1, so a later count or add cannot reach the bin of
    // an earlier value.
    currentBin = extents ? extents->findBin(v) : -1;
}

double TbnGraphComponent::currentBinCount(KvGraphExtents *extents) const
{
    // Checked at every call, because currentBin is kept here while the extents are passed in anew
    // and may hold fewer bins. No bin reads as a total of 0.
    if (!extents || currentBin < 0 || currentBin >= extents->bins.size())
        return 0;
    return extents->bins[currentBin].frequency;
}

void TbnGraphComponent::addToCurrentBin(double amount, KvGraphExtents *extents)
{
    if (!extents || currentBin < 0 || currentBin >= extents->bins.size())
        return;
    // Raises the total that the next currentBinCount returns: a bin at 0 given 3 and then 4 reads
    // 7.
    extents->bins[currentBin].frequency += amount;
}

bool TbnGraphComponent::screenPoint(const KvPlane5 *plane, double x, double y, KvPoint &out)
{
    if (!plane)
        return false;
    const KvPoint p = plane->dataToScreen(x, y);
    // The equality tests catch a missing marker that is an ordinary number, which isfinite would
    // let through. On failure out keeps its old value.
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
    // Both ends belong to the scale. A NaN fails the comparisons and so counts as off it.
    return plane && plane->axisX && plane->axisX->scaleMin() <= x && x <= plane->axisX->scaleMax();
}

QRectF TbnGraphComponent::cutArea(const KvPlane5 *plane, double penWidth)
{
    if (!plane)
        return QRectF();
    const QRectF area = plane->dataArea();
    // Returned unwidened, since widening would turn a null rectangle into a small real one and the
    // callers' isNull tests would no longer stop them.
    if (area.isNull())
        return area;
    // A pen 3 wide moves each side out by 1.5; a negative, infinite or NaN width moves none.
    const double half = std::isfinite(penWidth) && penWidth > 0 ? penWidth / 2 : 0;
    return area.adjusted(-half, -half, half, half);
}

double TbnGraphComponent::coveredWidth(const QPen &pen)
{
    if (pen.style() == Qt::NoPen)
        return 0;
    const double w = pen.widthF();
    // Written as a negated comparison so that a NaN width also counts as one pixel.
    return pen.isCosmetic() || !(w > 1) ? 1 : w;
}

namespace {

// Liang-Barsky: the line's parameter range within each pair of edges.
bool cutLine(const QRectF &area, QLineF *line)
{
    const QPointF a = line->p1();
    const QPointF d = line->p2() - a;
    // The part kept runs from a + d * t0 to a + d * t1. It starts as the whole line, and each edge
    // can only shorten it.
    double t0 = 0, t1 = 1;
    // In the order left, right, top, bottom: p tells how far the line moves outward across the
    // edge, q how far inside it the start lies, negative when the start is outside.
    const double p[4] = { -d.x(), d.x(), -d.y(), d.y() };
    const double q[4] = { a.x() - area.left(), area.right() - a.x(), a.y() - area.top(), area.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        // The line runs parallel to this edge, so it is either wholly beyond it or not limited by
        // it; dividing by p would fail here.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // For an area from x = 0 to 100 and a line from x = -50 to 150, the left edge gives -50 /
        // -200 = 0.25 for t0 and the right edge 150 / 200 = 0.75 for t1, which leaves x = 0 to
        // 100.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // The line leaves by one edge before it enters by another. Equal values pass, so a touch
        // at a corner stays as a single point.
        if (t0 > t1)
            return false;
    }
    *line = QLineF(a + d * t0, a + d * t1);
    return true;
}

// One side of a rectangle for cutting a polygon: which points keep, and where an edge
// crosses it.
struct CutSide
{
    int axis;     // 0: x, 1: y
    double at;
    bool keepBelow; // points with the coordinate at most `at` keep

    double coord(const QPointF &p) const { return axis == 0 ? p.x() : p.y(); }
    bool keeps(const QPointF &p) const { return keepBelow ? coord(p) <= at : coord(p) >= at; }
    QPointF crossing(const QPointF &a, const QPointF &b) const
    {
        // Called only when one end keeps and the other does not, so the two coordinates differ and
        // the divisor is not 0.
        const double t = (at - coord(a)) / (coord(b) - coord(a));
        QPointF c = a + (b - a) * t;
        // Exactly on the side, whatever the rounding of t.
        if (axis == 0)
            c.setX(at);
        else
            c.setY(at);
        return c;
    }
};

} // namespace

bool TbnGraphComponent::cutToDataArea(const KvPlane5 *plane, QLineF *line, double penWidth)
{
    if (!plane || !line)
        return false;
    const QRectF area = cutArea(plane, penWidth);
    if (area.isNull())
        return false;
    return cutLine(area, line);
}

QVector<QPolygonF> TbnGraphComponent::cutToDataArea(const KvPlane5 *plane, const QPolygonF &polyline,
                                                    double penWidth)
{
    QVector<QPolygonF> runs;
    if (!plane || polyline.size() < 2)
        return runs;
    const QRectF area = cutArea(plane, penWidth);
    if (area.isNull())
        return runs;
    for (int i = 1; i < polyline.size(); ++i) {
        // Segments are cut one by one, so a polyline that goes out and comes back gives separate
        // runs, with no line joining them along the edge.
        QLineF piece(polyline.at(i - 1), polyline.at(i));
        if (!cutLine(area, &piece))
            continue;
        // A piece that starts where the last run ends carries it on.
        if (runs.isEmpty() || runs.last().last() != piece.p1())
            runs.append(QPolygonF({ piece.p1() }));
        runs.last().append(piece.p2());
    }
    return runs;
}

QPolygonF TbnGraphComponent::fillInDataArea(const KvPlane5 *plane, const QPolygonF &polygon)
{
    const QRectF area = cutArea(plane);
    if (area.isNull() || polygon.size() < 3)
        return QPolygonF();
    // Sutherland-Hodgman, one side at a time. Against a convex area this keeps every
    // point's winding number within it, so the cut fill is the fill within the area for
    // either fill rule; the pieces of edge it adds along the sides enclose nothing.
    const CutSide sides[4] = { { 0, area.left(), false }, { 0, area.right(), true }, { 1, area.top(), false },
                               { 1, area.bottom(), true } };
    QPolygonF out = polygon;
    // The loop below joins the last point to the first itself, so a repeated closing point would
    // only add an edge of no length.
    if (out.isClosed())
        out.removeLast();
    for (const CutSide &side : sides) {
        const QPolygonF in = out;
        out.clear();
        for (int i = 0; i < in.size(); ++i) {
            const QPointF &cur = in.at(i);
            const QPointF &prev = in.at(i == 0 ? in.size() - 1 : i - 1);
            const bool curIn = side.keeps(cur), prevIn = side.keeps(prev);
            // The crossing goes in ahead of cur to keep the order round the shape. A square from 0
            // to 10 cut at x = 5 becomes (0,0), (5,0), (5,10), (0,10).
            if (curIn != prevIn)
                out << side.crossing(prev, cur);
            if (curIn)
                out << cur;
        }
        if (out.size() < 3)
            return QPolygonF();
    }
    return out;
}

void TbnGraphComponent::drawPolylineInArea(QPainter *painter, const KvPlane5 *plane, const QPolygonF &polyline)
{
    if (!painter)
        return;
    const double width = coveredWidth(painter->pen());
    if (!leavesDataArea(plane, polyline.boundingRect())) {
        painter->drawPolyline(polyline);
        return;
    }
    for (const QPolygonF &run : cutToDataArea(plane, polyline, width))
        painter->drawPolyline(run);
}

void TbnGraphComponent::drawLineInArea(QPainter *painter, const KvPlane5 *plane, const QLineF &line)
{
    if (!painter)
        return;
    QLineF cut = line;
    // The cut runs only if the line leaves the area, and then shortens it in place; a line wholly
    // outside gives false and is not drawn.
    if (!leavesDataArea(plane, QRectF(line.p1(), line.p2()).normalized())
        || cutToDataArea(plane, &cut, coveredWidth(painter->pen())))
        painter->drawLine(cut);
}

void TbnGraphComponent::drawPolygonInArea(QPainter *painter, const KvPlane5 *plane, const QPolygonF &polygon,
                                          Qt::FillRule rule)
{
    if (!painter || polygon.isEmpty())
        return;
    // A polygon of no area (a bar of height 0) fills nothing, wherever it lies.
    const QRectF bounds = polygon.boundingRect();
    if (!leavesDataArea(plane, bounds) || (painter->pen().style() == Qt::NoPen && bounds.width() * bounds.height() == 0)) {
        painter->drawPolygon(polygon, rule);
        return;
    }
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    // Fill and outline are drawn apart: the cut fill has edges along the area's sides, and
    // stroking those would show lines the shape does not have.
    if (brush.style() != Qt::NoBrush) {
        const QPolygonF fill = fillInDataArea(plane, polygon);
        if (!fill.isEmpty()) {
            painter->setPen(Qt::NoPen);
            painter->drawPolygon(fill, rule);
        }
    }
    if (pen.style() != Qt::NoPen) {
        QPolygonF outline = polygon;
        // A polyline does not join its last point to its first, so the closing edge must be added.
        if (!outline.isClosed())
            outline << outline.first();
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        for (const QPolygonF &run : cutToDataArea(plane, outline, coveredWidth(pen)))
            painter->drawPolyline(run);
    }
    painter->setPen(pen);
    painter->setBrush(brush);
}

bool TbnGraphComponent::leavesDataArea(const KvPlane5 *plane, const QRectF &bounds)
{
    if (!plane)
        return false;
    // Two opposite corners are enough, as both rectangles have sides parallel to the axes.
    return !inDataArea(plane, bounds.topLeft()) || !inDataArea(plane, bounds.bottomRight());
}

bool TbnGraphComponent::inDataArea(const KvPlane5 *plane, const QPointF &point)
{
    // Half a pixel of slack: a mark ending at the edge itself is not cut.
    return plane && plane->dataArea().adjusted(-0.5, -0.5, 0.5, 0.5).contains(point);
}
