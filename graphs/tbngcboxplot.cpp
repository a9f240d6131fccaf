/*
 * Draws one column as a box with whiskers, outlier markers and hit squares, and reports the room
 * it needs on both axes. The extents step refreshes the column's statistics and merges their range
 * into the extents shared by the series. Drawing takes the box from those statistics, refreshing
 * them first when stale, and asks limits() where the whiskers and the outlier classes end.
 * Coordinates are handled as a value and a position, and turned into x and y according to the
 * orientation.
 */
#include "tbngcboxplot.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kvplane5.h"
#include "tabulondata3.h"
#include "tbngcpointseries.h"
#include "tbnregionmap.h"

namespace {

// The series' only column, or null when the series contributes nothing.
TabulonColumn3 *boxColumn(TabulonData3 *document, const KvOptionDataSet &ds)
{
    // Being hidden is not tested here, because the extents step must still count a hidden series;
    // drawing tests hideGraph itself before calling.
    if (!document || ds.ignoreData || ds.columns[0] < 0)
        return nullptr;
    return document->column(ds.columns[0]);
}

bool hasValue(const TabulonCell &cell)
{
    // Only the missing marker and NaN are rejected; an infinite number passes.
    return cell.value != Tbn_MISSING_VALUE && !std::isnan(cell.value);
}

} // namespace

bool TbnGCBoxPlotKind::screenAt(const KvPlane5 *plane, double value, double position, KvPoint &out) const
{
    // Value 5 at position 2 becomes x 2, y 5 in a vertical plot and x 5, y 2 in a horizontal one.
    return vertical ? screenPoint(plane, position, value, out) : screenPoint(plane, value, position, out);
}

void TbnGCBoxPlotKind::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    if (!document || !extents || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionDataSet ds = document->options.dataSets[dataSet];
    scratch.reset();
    // Boxes placed by the plane graph start from nothing on the position axis; a box
    // placed by hand asks for room up to its centre plus its thickness.
    const double positionMax = ds.autoBoxPosition ? 0.0 : ds.boxPosition + ds.boxThickness;
    (vertical ? scratch.xMax : scratch.yMax) = positionMax;

    // A hidden series keeps its place and its range; an ignored one adds nothing.
    TabulonColumn3 *column = boxColumn(document, ds);
    if (!column)
        return;
    QList<TabulonCell> work;
    // The minimum and maximum read below come from this call; the work list is only scratch space
    // for it.
    column->computeStatistics(work);
    (vertical ? scratch.yMin : scratch.xMin) = column->minimum;
    (vertical ? scratch.yMax : scratch.xMax) = column->maximum;
    scratch.valid = true;
    extents->include(scratch);
}

// Reads the column's statistics without refreshing them, so the caller must make sure they are
// current. Without a column all four limits stay 0.
TbnGCBoxPlotKind::Limits TbnGCBoxPlotKind::limits(TabulonData3 *document, int columnIndex, bool showOutliers,
                                                 bool differentiate)
{
    Limits l;
    TabulonColumn3 *column = document ? document->column(columnIndex) : nullptr;
    if (!column)
        return l;
    const double minimum = column->minimum;
    const double maximum = column->maximum;
    const double q1 = column->lowerQuartile;
    const double q3 = column->upperQuartile;
    const double iqr = column->iqr;
    if (!showOutliers) {
        l.highWhisker = l.highExtreme = maximum;
        l.lowWhisker = l.lowExtreme = minimum;
    } else {
        // With quartiles 10 and 20 and an IQR of 10, the fences are -5 and 35, and the extreme
        // limits further down are -20 and 50, unless the data ends sooner.
        const double upperFence = q3 + 1.5 * iqr;
        const double lowerFence = q1 - 1.5 * iqr;
        // The whiskers end at the values nearest the fences from inside; they start
        // beyond every number, so that data of any size (above 1e12 too) is found.
        double uw = -std::numeric_limits<double>::infinity();
        double lw = std::numeric_limits<double>::infinity();
        for (const TabulonCell &cell : column->cells()) {
            if (!hasValue(cell) || document->cellKind(cell.row, columnIndex) == TbnCellMasked)
                continue;
            const double v = cell.value;
            if (v <= upperFence && v > uw)
                uw = v;
            if (v >= lowerFence && v < lw)
                lw = v;
        }
        // When no row qualifies, uw and lw are still infinite; clamping to the column's range
        // gives finite whisker ends.
        l.highWhisker = std::min(std::max(uw, minimum), maximum);
        l.lowWhisker = std::min(std::max(lw, minimum), maximum);
        l.highExtreme = std::min(q3 + 3 * iqr, maximum);
        l.lowExtreme = std::max(q1 - 3 * iqr, minimum);
    }
    // With the limits at the ends of the data, no value within the column's range counts as
    // extreme, so every outlier gets the ordinary marker.
    if (!differentiate) {
        l.highExtreme = maximum;
        l.lowExtreme = minimum;
    }
    return l;
}

void TbnGCBoxPlotKind::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                    KvGraphExtents *, TbnRegionMap *regionMap)
{
    if (!painter || !plane || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionTabulon3 &o = document->options;
    KvOptionDataSet ds = o.dataSets[dataSet];
    // An automatic box only reads its placed centre and thickness here, so both must be set before
    // drawing.
    const double q = ds.autoBoxPosition ? ds.boxPlacedCentre : ds.boxPosition;
    const double w = ds.autoBoxPosition ? ds.boxPlacedThickness : ds.boxThickness;
    TabulonColumn3 *column = ds.hideGraph ? nullptr : boxColumn(document, ds);
    if (!column)
        return;
    // Has to come before the quartiles, mean and median are read below and before limits() is
    // called, since neither refreshes them.
    if (column->isStatisticsStale()) {
        QList<TabulonCell> work;
        column->computeStatistics(work);
    }
    const int columnIndex = ds.columns[0];
    const double scale = o.drawScale;

    const KvPen p1 = ds.pen();
    KvPen p2 = p1;
    p2.setWidthPoints(p1.widthPoints() * 2);
    const QBrush fill = ds.fillBrush();

    // Mean and standard deviation on 1; anything else (only a damaged document holds
    // another value) shows the median and quartiles.
    const bool meanAndSD = o.BoxPlot_StatType == 1;
    double low, mid, high;
    // Both ends start at the median, so an empty column gives an interval of no length instead of
    // a division by zero.
    double ciLow = column->median;
    double ciHigh = column->median;
    if (meanAndSD) {
        low = column->mean - column->populationSD;
        mid = column->mean;
        high = column->mean + column->populationSD;
    } else {
        low = column->lowerQuartile;
        mid = column->median;
        high = column->upperQuartile;
        if (column->n > 0) {
            // An IQR of 10 over 25 values gives 1.5 * 10 / 5 = 3, so a median of 50 gets the
            // interval 47 to 53.
            const double half = 1.5 * column->iqr / std::sqrt(column->n);
            ciLow = column->median - half;
            ciHigh = column->median + half;
        }
    }
    const Limits l = limits(document, columnIndex, o.BoxPlot_ShowOutliers, o.BoxPlot_DifferentiateOutliers);

    painter->save();
    painter->setPen(p1);
    painter->setBrush(fill);

    // Each end is a value followed by a position. The line is left out when either end has no
    // screen point.
    const auto line = [&](double v1, double at1, double v2, double at2) {
        KvPoint a, b;
        if (screenAt(plane, v1, at1, a) && screenAt(plane, v2, at2, b))
            drawLineInArea(painter, plane, QLineF(a.toPointF(), b.toPointF()));
    };

    // The box and its lines are cut at the data area; a value's marker stands only
    // where the value lies on the scales.
    const auto shown = [&](double v) { return vertical ? onScale(plane, q, v) : onScale(plane, v, q); };
    {
        const double corners[4][2] = { { low, q - 0.5 * w }, { low, q + 0.5 * w }, { high, q + 0.5 * w },
                                       { high, q - 0.5 * w } };
        QPolygonF box;
        for (const auto &c : corners) {
            KvPoint p;
            if (!screenAt(plane, c[0], c[1], p))
                break;
            box << p.toPointF();
        }
        // A corner without a screen point ends the loop early; the box is then left out rather
        // than drawn with fewer corners.
        if (box.size() == 4)
            drawPolygonInArea(painter, plane, box, Qt::OddEvenFill);
        // The whisker caps are half as long as the box is thick: at centre 2 and thickness 0.8 the
        // box spans 1.6 to 2.4 and a cap 1.8 to 2.2.
        line(l.lowWhisker, q - 0.25 * w, l.lowWhisker, q + 0.25 * w);
        line(l.highWhisker, q - 0.25 * w, l.highWhisker, q + 0.25 * w);
        line(mid, q - 0.5 * w, mid, q + 0.5 * w);
        line(l.lowWhisker, q, low, q);
        line(l.highWhisker, q, high, q);
        // The interval is computed for the median only, so it is not drawn about a mean. It lies
        // along the value axis in the double-width pen, and the normal pen is put back afterwards.
        if (o.BoxPlot_ShowConfidenceIntervalNZ && !meanAndSD) {
            painter->setPen(p2);
            line(ciLow, q, ciHigh, q);
            painter->setPen(p1);
        }
    }

    // The comparison is strict: a value exactly on an extreme limit still counts as a mild
    // outlier.
    const auto extreme = [&](double v) { return v > l.highExtreme || v < l.lowExtreme; };
    if (o.BoxPlot_ShowOutliers) {
        for (const TabulonCell &cell : column->cells()) {
            if (!hasValue(cell) || document->cellKind(cell.row, columnIndex) == TbnCellMasked)
                continue;
            const double v = cell.value;
            KvPoint p;
            if (!shown(v) || !screenAt(plane, v, q, p))
                continue;
            // With whiskers ending at 34 and an extreme limit of 50, a value of 40 or 50 gets the
            // ordinary marker and 51 the hollow one. Values between the whisker ends get none
            // here.
            if (extreme(v))
                ds.drawHollowMarker(painter, p.toPointF(), false, scale);
            else if ((l.highWhisker < v && v <= l.highExtreme) || (l.lowExtreme <= v && v < l.lowWhisker))
                ds.drawMarker(painter, p.toPointF(), false, scale);
        }
    }

    // Every row with a value can be grabbed, masked rows too; highlighted rows are
    // drawn over everything else.
    for (const TabulonCell &cell : column->cells()) {
        if (!hasValue(cell))
            continue;
        const double v = cell.value;
        KvPoint p;
        if (!shown(v) || !screenAt(plane, v, q, p))
            continue;
        TbnPointSeries::appendHitSquare(regionMap, p, ds.PointSize, dataSet, cell.row);
        // A highlighted row is marked even between the whiskers or with outliers switched off. The
        // hollow form is kept for extreme values, so highlighting does not change an outlier's
        // class.
        if (document->cellKind(cell.row, columnIndex) == TbnCellHighlighted) {
            if (extreme(v))
                ds.drawHollowMarker(painter, p.toPointF(), true, scale);
            else
                ds.drawMarker(painter, p.toPointF(), true, scale);
        }
    }
    painter->restore();
}
