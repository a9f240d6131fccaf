#include "tbngccummulativefrequency.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "kvarrowmark1.h"
#include "kvgraphextents.h"
#include "kvplane5.h"
#include "tabulondata3.h"
#include "tbngcpointseries.h"
#include "tbnregionmap.h"
#include "tbnnumeric.h"

namespace {

double cumulativeDivisor(int scale, double n)
{
    double d = 1;
    if (scale == 1)
        d = n / 100.0;
    else if (scale == 2)
        d = n;
    return d == 0 ? 1 : d;
}

} // namespace

void TbnGCCummulativeFrequency::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    KvGraphExtents local;
    smallestGap = 0;
    // A hidden curve still takes its room.
    TabulonColumn3 *column = extents ? startExtents(document, dataSet, true, local) : nullptr;
    qDeleteAll(componentBins);
    componentBins.clear();
    if (!column)
        return;
    const KvOptionTabulon3 &o = document->options;

    QList<TabulonCell> table;
    column->cumulativeFrequencies(0, table);
    componentBins.reserve(table.size());
    for (const TabulonCell &c : qAsConst(table))
        componentBins.append(new TabulonValue(c));

    double gap = std::numeric_limits<double>::infinity(); // none found yet
    double previous = 0;
    bool first = true;
    double countMax = 0;
    for (const TabulonValue *e : qAsConst(componentBins)) {
        if (e->value == Tbn_MISSING_VALUE)
            continue;
        if (!first)
            gap = std::min(gap, e->value - previous);
        first = false;
        previous = e->value;
        countMax = std::max(countMax, e->frequency);
        local.valid = true;
        categoryValues.append((e->value + e->upper) * 0.5);
    }
    if (std::isinf(gap))
        gap = 0;
    smallestGap = gap;

    // Room on the left for the curve to rise from the axis, and on the right for the
    // arrow: two gaps, or a sixteenth of the maximum when that is more. Data below zero
    // needs the room as data far above it does: the rise starts a gap further from zero.
    if (local.xMin > gap || local.xMin < 0)
        local.xMin = std::min(local.xMin, column->minimum - 2 * gap);
    if (o.CFPlot_ShowArrow)
        local.xMax = std::max(local.xMax, column->maximum + std::max(2 * gap, local.xMax * 0.0625));

    if (local.xMin == KvGraphExtents::UnsetMin)
        local.xMin = 0;
    if (local.xMax == KvGraphExtents::UnsetMax)
        local.xMax = 1;
    local.yMin = 0;
    local.yMax = o.CFPlot_ShowFreq == 1 ? 100 : o.CFPlot_ShowFreq == 2 ? 1 : countMax;
    endX = local.xMax;
    extents->include(local);
}

int TbnGCCummulativeFrequency::tableIndexOf(double value) const
{
    // The entries with a value come first, in ascending order.
    int lo = 0;
    int hi = componentBins.size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const double v = componentBins.at(mid)->value;
        if (v != Tbn_MISSING_VALUE && v < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < componentBins.size() && componentBins.at(lo)->value == value)
        return lo;
    // Not where the order puts it: look through the whole table.
    for (int i = 0; i < componentBins.size(); ++i)
        if (componentBins.at(i)->value == value)
            return i;
    return -1;
}

void TbnGCCummulativeFrequency::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane,
                                             TabulonData3 *document, KvGraphExtents *, TbnRegionMap *regionMap)
{
    curve.clear();
    if (!painter || !plane || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    options = document->options;
    KvOptionDataSet &ds = options.dataSets[dataSet];
    TabulonColumn3 *column = seriesColumn(document, ds);
    if (ds.hideGraph || !column)
        return;
    const int columnIndex = ds.columns[0];
    const double d = cumulativeDivisor(options.CFPlot_ShowFreq, seriesN);

    const auto add = [&](double x, double y) {
        KvPoint p;
        if (screenPoint(plane, x, y, p))
            curve.append(p.toPointF());
    };

    // The curve rises from the axis: at the lower bound of the first class, or a gap
    // before the first value.
    const TabulonValue *firstEntry = componentBins.isEmpty() ? nullptr : componentBins.first();
    if (!firstEntry || firstEntry->value == Tbn_MISSING_VALUE)
        add(0, 0);
    else if (firstEntry->isInterval())
        add(firstEntry->value, 0);
    else
        add(firstEntry->value - smallestGap, 0);

    const TabulonValue *lastEntry = nullptr;
    for (const TabulonValue *e : qAsConst(componentBins)) {
        if (e->value == Tbn_MISSING_VALUE)
            continue;
        add(e->isInterval() ? e->upper : e->value, e->frequency / d);
        lastEntry = e;
    }
    // Without a single entry the curve is its start point alone: no run, no arrow.
    const bool arrow = options.CFPlot_ShowArrow && lastEntry;
    if (arrow)
        add(endX, lastEntry->frequency / d);

    const KvPen pen = ds.pen();
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    {
        // The curve is cut where it leaves the data area; its arrowhead stands only at
        // an end within it.
        drawPolylineInArea(painter, plane, QPolygonF(curve));
        if (arrow && !curve.isEmpty() && inDataArea(plane, curve.last())) {
            KvArrowMark1 head;
            head.setPen(pen);
            head.setFillColor(pen.color(), 255);
            const QPointF tip = curve.last();
            head.draw(painter, KvPoint(tip.x(), tip.y()), KvPoint(tip.x() - 10, tip.y()), 3, 10, false);
        }
    }

    // Every row stands at the height of its own value's entry in the table: its running
    // total, and for a class the total before it at the class's lower bound.
    const KvPen highlightPen = ds.effectivePen();
    for (const TabulonCell &cell : column->cells()) {
        if (cell.value == Tbn_MISSING_VALUE || cell.row < 0)
            continue;
        const int kind = document->cellKind(cell.row, columnIndex);
        if (kind == TbnCellMasked)
            continue;
        const int k = tableIndexOf(cell.value);
        if (k < 0)
            continue;
        const bool highlighted = kind == TbnCellHighlighted;
        const double total = componentBins.at(k)->frequency / d;
        const double before = k > 0 ? componentBins.at(k - 1)->frequency / d : 0;
        if (cell.isInterval()) {
            KvPoint u, l;
            if (!screenPoint(plane, cell.upper, total, u))
                continue;
            if (highlighted && screenPoint(plane, cell.value, before, l)) {
                QLineF rise(l.toPointF(), u.toPointF());
                painter->setPen(highlightPen);
                if (cutToDataArea(plane, &rise))
                    painter->drawLine(rise);
            }
            if (options.CFPlot_ShowDots && onScale(plane, cell.upper, total))
                ds.drawMarker(painter, u.toPointF(), highlighted, 1.0);
        } else {
            KvPoint p;
            if (!onScale(plane, cell.value, total) || !screenPoint(plane, cell.value, total, p))
                continue;
            TbnPointSeries::appendHitSquare(regionMap, p, ds.PointSize, dataSet, cell.row);
            if (options.CFPlot_ShowDots || highlighted)
                ds.drawMarker(painter, p.toPointF(), highlighted, 1.0);
        }
    }
    painter->restore();
}
