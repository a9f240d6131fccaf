#include "tbngcscattergraph.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "kvplane5.h"
#include "tabulondata3.h"
#include "tbngcpointseries.h"
#include "tbnbandedmarkers.h"

using namespace TbnPointSeries;

namespace {

// The row after a column's last cell that holds a number and is not masked: with the
// row-number column on one axis, the far end of that axis (0 when there is none).
double endAfterLastValue(const TabulonColumn3 *column)
{
    if (!column || column->lastPosition < 0)
        return 0;
    return column->rowAtPosition(column->lastPosition) + 1;
}

// The part of a residual line, from the observed y to the fitted value at x, that lies
// within the plane's y scale, where the fitted curve is cut too; false when none does.
// The axis maps a value far beyond its scale to its far end, past the arrow at the top,
// so the ends are clipped to the scale here rather than left to the mapping.
bool residualOnPlane(const KvPlane5 *plane, double x, double y, double fitted, QLineF *line)
{
    if (!plane || !plane->axisY || !TbnGraphComponent::onXScale(plane, x))
        return false;
    const double lo = plane->axisY->scaleMin();
    const double hi = plane->axisY->scaleMax();
    if (!(lo <= hi) || std::max(y, fitted) < lo || std::min(y, fitted) > hi)
        return false;
    KvPoint from, to;
    if (!TbnGraphComponent::screenPoint(plane, x, qBound(lo, y, hi), from)
        || !TbnGraphComponent::screenPoint(plane, x, qBound(lo, fitted, hi), to))
        return false;
    *line = QLineF(from.toPointF(), to.toPointF());
    return true;
}

} // namespace

TbnGCScatterGraph::TbnGCScatterGraph() = default;

TbnGCScatterGraph::~TbnGCScatterGraph() = default;

void TbnGCScatterGraph::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    local.reset();
    if (!document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionDataSet ds(document->options.dataSets[dataSet]);
    const int xIndex = ds.columns[0];
    const int yIndex = ds.columns[1];
    TabulonColumn3 *x = ds.ignoreData ? nullptr : document->column(xIndex);
    TabulonColumn3 *y = ds.ignoreData ? nullptr : document->column(yIndex);
    if (x && y) {
        QList<TabulonCell> scratch;
        x->computeStatistics(scratch);
        y->computeStatistics(scratch);
        local.xMin = x->minimum;
        local.xMax = x->maximum;
        local.yMin = y->minimum;
        local.yMax = y->maximum;
        // The row-number column runs to 10000; the axis ends at the last row the other
        // column has a value in.
        if (xIndex == TabulonData3::RowNumberColumn)
            local.xMax = endAfterLastValue(y);
        if (yIndex == TabulonData3::RowNumberColumn)
            local.yMax = endAfterLastValue(x);
        local.valid = x->n > 0 && y->n > 0;
    }
    if (extents)
        extents->include(local);
}

double TbnGCScatterGraph::logAxisValue(const KvAxis5 &axis, double f)
{
    // The value at a fraction of a logarithmic axis: its negative decades (if any)
    // below the fraction f0, its positive ones above it.
    const double n = axis.logNegHigh - axis.logNegLow;
    const double total = n + (axis.logPosHigh - axis.logPosLow);
    if (!(total > 0) || !std::isfinite(total))
        return Tbn_MISSING_VALUE;
    const double f0 = n / total;
    if (f > f0 || (f == f0 && n == 0))
        return std::pow(10.0, axis.logPosLow + (f - f0) * total);
    if (f < f0)
        return -std::pow(10.0, axis.logNegLow + (f0 - f) * total);
    return 0;
}

QVector<double> TbnGCScatterGraph::curveSamples(const KvPlane5 *plane)
{
    QVector<double> xs;
    if (!plane || !plane->axisX)
        return xs;
    const KvAxis5 &axis = *plane->axisX;
    xs.reserve(CurveSamples);
    if (axis.logScale) {
        for (int i = 0; i < CurveSamples; ++i)
            xs.append(logAxisValue(axis, double(i) / CurveSamples));
        return xs;
    }
    const double lo = plane->xScaleMin();
    const double hi = axis.scaleMax();
    const double step = (hi - lo) / CurveSamples;
    // From an axis that starts at 0 the curve starts just inside it, where power,
    // logarithmic and reciprocal fits have values: at 0.0001, or, on an axis so short
    // that 0.0001 lies beyond its first step (data of millionths), a thousandth of that
    // step, so that the curve still crosses the whole plane.
    const double start = lo != 0 ? lo : (0.0001 < step ? 0.0001 : step / 1000);
    for (int i = 0; i < CurveSamples; ++i)
        xs.append(start + i * step);
    return xs;
}

void TbnGCScatterGraph::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                     KvGraphExtents *, TbnRegionMap *regionMap)
{
    if (!painter || !plane || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    KvOptionDataSet ds(document->options.dataSets[dataSet]);
    calculator.setColumnArray(*document);
    const int xIndex = ds.columns[0];
    const int yIndex = ds.columns[1];
    TabulonColumn3 *x = document->column(xIndex);
    TabulonColumn3 *y = document->column(yIndex);
    if (ds.hideGraph || ds.ignoreData || !x || !y)
        return;

    const int model = regressionModel(ds.RegressionModel);
    calculator.computeRegression(xIndex, yIndex, model);
    const int rows = x->rowCount(); // rows of y beyond the x column are not drawn
    const KvPen pen = ds.pen();
    const KvPen dotted = ds.dottedPen();
    const double scale = document->options.drawScale;
    const int pointSize = ds.PointSize;

    painter->save();
    painter->setBrush(Qt::NoBrush);

    // The fitted curve, sampled across the plane; samples off the plane are left out
    // and the line runs straight across the gap.
    if (ds.ShowLine) {
        QPolygonF curve;
        curve.reserve(CurveSamples);
        for (double cx : curveSamples(plane)) {
            if (!isPresent(cx))
                continue;
            const double cy = calculator.predictValue(cx, model).value;
            KvPoint s;
            if (isPresent(cy) && plane->containsPoint(cx, cy) && screenPoint(plane, cx, cy, s))
                curve.append(s.toPointF());
        }
        if (curve.size() > 1) {
            painter->setPen(pen);
            drawPolylineInArea(painter, plane, curve);
        }
    }

    // The rows that take part: a number in both columns, neither cell masked, and a
    // place on the plane.
    struct Point
    {
        int row;
        double x;
        double y;
        KvPoint screen;
    };
    QVector<Point> points;
    points.reserve(rows);
    RowCursor xs(x);
    RowCursor ys(y);
    for (int r = 0; r < rows; ++r) {
        const TabulonCell &cx = xs.at(r);
        const TabulonCell &cy = ys.at(r);
        if (!isPresent(cx.value) || !isPresent(cy.value) || isMaskedKind(cx.kind) || isMaskedKind(cy.kind))
            continue;
        KvPoint s;
        if (screenPoint(plane, cx.value, cy.value, s))
            points.append(Point{ r, cx.value, cy.value, s });
    }

    if (document->options.ScatterGraph_JoinDots && points.size() > 1) {
        QVector<QLineF> joins;
        joins.reserve(points.size() - 1);
        for (int i = 1; i < points.size(); ++i) {
            QLineF join(points[i - 1].screen.toPointF(), points[i].screen.toPointF());
            if (cutToDataArea(plane, &join))
                joins.append(join);
        }
        painter->setPen(pen);
        painter->drawLines(joins);
    }

    // Each point's residual, then its marker: placed (and the hit regions registered)
    // first, then drawn in that order. The residuals run up the page.
    std::vector<TbnBandedMarkers::Mark> marks;
    marks.reserve(size_t(points.size()));
    for (const Point &p : qAsConst(points)) {
        // A point beyond the scales is not drawn and cannot be grabbed (at an axis it
        // would read as measured there); its residual keeps the part on the plane, and
        // the lines joining it are cut at the data area above.
        TbnBandedMarkers::Mark mark;
        mark.at = p.screen.toPointF();
        mark.marker = onScale(plane, p.x, p.y);
        if (ds.ShowResiduals) {
            const double f = calculator.predictValue(p.x, model).value;
            mark.hasLine = isPresent(f) && residualOnPlane(plane, p.x, p.y, f, &mark.line);
        }
        if (!mark.marker && !mark.hasLine)
            continue;
        if (mark.marker)
            appendHitSquare(regionMap, p.screen, pointSize, dataSet, p.row);
        mark.highlighted = document->cellKind(p.row, xIndex) == TbnCellHighlighted
            || document->cellKind(p.row, yIndex) == TbnCellHighlighted;
        marks.push_back(mark);
    }
    TbnBandedMarkers::draw(painter, ds, marks, scale, dotted, TbnBandedLines::Split::Columns);
    painter->restore();
}
