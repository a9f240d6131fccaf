#include "tbngcfreqpoly.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>

#include "kvgraphextents.h"
#include "kvplane5.h"
#include "tabulondata3.h"

namespace {

// The first bin whose lower bound is value, or whose upper bound is value; null when none.
const TabulonValue *binStartingAt(const KvGraphExtents &e, double value)
{
    for (const TabulonValue &b : e.bins)
        if (b.value == value)
            return &b;
    return nullptr;
}

const TabulonValue *binEndingAt(const KvGraphExtents &e, double value)
{
    for (const TabulonValue &b : e.bins)
        if (b.upper == value)
            return &b;
    return nullptr;
}

TabulonValue endClass(double lower, double upper)
{
    TabulonValue v;
    v.value = lower;
    v.upper = upper;
    v.frequency = 0;
    v.kind = TbnCellNormal;
    v.rebuildText();
    return v;
}

} // namespace

// ---- Extents ---------------------------------------------------------------------------

double TbnGCFreqPoly::classDivisor(const SeriesClass &c, bool intervals) const
{
    const int scale = options.Histogram_ShowFreq;
    return heightDivisor(scale, seriesN, intervals ? classWidthOf(c.bin) : classWidth);
}

TabulonColumn3 *TbnGCFreqPoly::polygonExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    KvGraphExtents local;
    // A hidden polygon still takes its room.
    TabulonColumn3 *column = extents ? startExtents(document, dataSet, true, local) : nullptr;
    if (!column || seriesN <= 0)
        return nullptr; // nothing counted: no classes, no room
    options = document->options;
    const bool density = options.Histogram_ShowFreq == DensityScale;
    const bool intervals = hasClassIntervals(column);

    if (intervals) {
        // The narrowest interval is the class width; half a width beyond the outermost
        // classes the polygon comes down to the axis, so a width and a half of room.
        double w = 0;
        for (const SeriesClass &c : seriesClasses(document, options.dataSets[dataSet].columns[0], density, true))
            if (classWidthOf(c.bin) > 0 && (w == 0 || classWidthOf(c.bin) < w))
                w = classWidthOf(c.bin);
        classWidth = w;
        local.minGap = w;
        local.xMin -= 1.5 * w;
        local.xMax += 1.5 * w;
    } else {
        // The series of a stacked polygon share their classes.
        const bool stacked = document->options.dataSets[dataSet].graphType == TbnGraphType::stackedFreqPolygon;
        groupWithRoom(column, options, 12, local, stacked ? &stackClasses(document, dataSet, extents) : nullptr);
    }

    double top = 0;
    for (const SeriesClass &c : seriesClasses(document, options.dataSets[dataSet].columns[0], density, true)) {
        top = std::max(top, c.frequency / classDivisor(c, intervals));
        categoryValues.append((c.bin.value + c.bin.upper) * 0.5);
    }
    local.yMax = top;
    extents->include(local);
    return column;
}

void TbnGCFreqPoly::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    polygonExtents(dataSet, document, extents);
}

void TbnGCFreqPolyStacked::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    TabulonColumn3 *column = polygonExtents(dataSet, document, extents);
    if (!column)
        return;
    // Every series of the stack puts its classes into the shared bins, so that each finds
    // the classes of the others. The bins hold the heights as drawn, so that the y range
    // the bins give is the height of the stack in the page's scale.
    const bool intervals = hasClassIntervals(column);
    const bool density = options.Histogram_ShowFreq == DensityScale;
    for (const SeriesClass &c : seriesClasses(document, options.dataSets[dataSet].columns[0], density, true)) {
        TabulonValue bin = c.bin;
        bin.frequency = c.frequency / classDivisor(c, intervals);
        extents->addBin(bin);
    }
    if (extents->bins.isEmpty() || !(classWidth > 0))
        return;

    // One empty class beyond each end of the stack, where the polygons come down; a
    // class already added by another series is empty, so each end gets one.
    const double w = classWidth;
    const double low = extents->binMin;
    const double high = extents->binMax;
    const TabulonValue *first = binStartingAt(*extents, low);
    if (first && first->frequency != 0)
        extents->addBin(endClass(tbnDecimalSum(low, -w), low));
    const TabulonValue *last = binEndingAt(*extents, high);
    if (last && last->frequency != 0)
        extents->addBin(endClass(high, tbnDecimalSum(high, w)));
}

// ---- Drawing ---------------------------------------------------------------------------

double TbnGCFreqPoly::halfClass() const
{
    // On a category axis every class is one position wide.
    return options.UseLabelBasedAxes ? 0.5 : classWidth / 2;
}

TabulonColumn3 *TbnGCFreqPoly::passColumn(int dataSet, TabulonData3 *document)
{
    if (!document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return nullptr;
    options = document->options;
    const KvOptionDataSet &ds = options.dataSets[dataSet];
    if (ds.hideGraph || seriesN <= 0)
        return nullptr;
    return seriesColumn(document, ds);
}

void TbnGCFreqPoly::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                  KvGraphExtents *, TbnRegionMap *)
{
    vertices.clear();
    TabulonColumn3 *column = passColumn(dataSet, document);
    if (!painter || !plane || !column)
        return;
    const KvOptionDataSet &ds = options.dataSets[dataSet];
    const bool density = options.Histogram_ShowFreq == DensityScale;
    const bool intervals = hasClassIntervals(column);
    const QVector<SeriesClass> classes = seriesClasses(document, ds.columns[0], density, true);
    if (classes.isEmpty())
        return;
    const double h = halfClass();
    const bool ends = options.FreqPoly_ShowEnds;

    double lo = binLow(classes.first().bin);
    double hi = binHigh(classes.last().bin);
    if (intervals) {
        for (const SeriesClass &c : classes) {
            lo = std::min(lo, binLow(c.bin));
            hi = std::max(hi, binHigh(c.bin));
        }
    }

    vertices.reserve(classes.size() + 2);
    const auto add = [&](double x, double y) {
        KvPoint p;
        if (screenPoint(plane, x, y, p))
            vertices.append(p.toPointF());
    };
    if (ends)
        add(lo - h, 0);
    for (const SeriesClass &c : classes)
        add(binMid(c.bin), c.frequency / classDivisor(c, intervals));
    if (ends)
        add(hi + h, 0);
    if (vertices.isEmpty())
        return;

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(ds.fillBrush());
    drawPolygonInArea(painter, plane, QPolygonF(vertices), Qt::OddEvenFill);
    painter->restore();
}

void TbnGCFreqPoly::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                 KvGraphExtents *, TbnRegionMap *)
{
    TabulonColumn3 *column = passColumn(dataSet, document);
    if (!painter || !plane || !column || vertices.isEmpty())
        return;
    painter->save();
    painter->setPen(options.dataSets[dataSet].pen());
    painter->setBrush(Qt::NoBrush);
    drawPolylineInArea(painter, plane, QPolygonF(vertices));
    painter->restore();
}

void TbnGCFreqPolyStacked::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane,
                                         TabulonData3 *document, KvGraphExtents *extents, TbnRegionMap *)
{
    vertices.clear();
    band.clear();
    TabulonColumn3 *column = passColumn(dataSet, document);
    if (!painter || !plane || !column)
        return;
    const KvOptionDataSet &ds = options.dataSets[dataSet];
    const bool density = options.Histogram_ShowFreq == DensityScale;
    const bool intervals = hasClassIntervals(column);
    const QVector<SeriesClass> classes = seriesClasses(document, ds.columns[0], density, true);
    if (classes.isEmpty())
        return;
    const double w = classWidth;
    const double h = halfClass();

    // The outermost bounds, in data values for finding the end classes and in axis
    // positions for placing the ends.
    double loValue = classes.first().bin.value;
    double hiValue = classes.last().bin.upper;
    double lo = binLow(classes.first().bin);
    double hi = binHigh(classes.last().bin);
    if (intervals) {
        for (const SeriesClass &c : classes) {
            loValue = std::min(loValue, c.bin.value);
            hiValue = std::max(hiValue, c.bin.upper);
            lo = std::min(lo, binLow(c.bin));
            hi = std::max(hi, binHigh(c.bin));
        }
    }

    // The top line and, at the same index, the stack below it.
    QVector<QPointF> base;
    vertices.reserve(classes.size() + 2);
    base.reserve(classes.size() + 2);
    const auto add = [&](double x, double bottom, double top) {
        KvPoint t, b;
        if (screenPoint(plane, x, top, t) && screenPoint(plane, x, bottom, b)) {
            vertices.append(t.toPointF());
            base.append(b.toPointF());
        }
    };

    // The end classes as the extents made them: found by their bounds, which must match.
    findBin(endClass(tbnDecimalSum(loValue, -w), loValue), extents);
    const double left = currentBinCount(extents);
    add(lo - h, left, left);
    for (const SeriesClass &c : classes) {
        findNextBin(c.bin, extents);
        const double amount = c.frequency / classDivisor(c, intervals);
        const double b = currentBinCount(extents);
        add(binMid(c.bin), b, b + amount);
        addToCurrentBin(amount, extents);
    }
    findBin(endClass(hiValue, tbnDecimalSum(hiValue, w)), extents);
    const double right = currentBinCount(extents);
    add(hi + h, right, right);

    // The band: the left end and the stack below, then the top line back to its second
    // point; the outline closes on the left end by itself.
    const int n = vertices.size();
    if (n < 2)
        return;
    band.reserve(2 * n - 2);
    for (int i = 0; i < n - 1; ++i)
        band.append(base.at(i));
    for (int i = n - 1; i >= 1; --i)
        band.append(vertices.at(i));

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(ds.fillBrush());
    drawPolygonInArea(painter, plane, QPolygonF(band), Qt::OddEvenFill);
    painter->restore();
}
