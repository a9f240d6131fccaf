/*
 * Sorts data series into classes, works out the axis ranges they need and draws them as plain,
 * stacked or cumulative bars. The extents step comes first: it groups the column into
 * componentBins and sets seriesN, classWidth and categoryValues, which drawing then reads. Stacked
 * series also meet in the bins of the shared KvGraphExtents, where each adds its heights in turn,
 * so the order of the series decides what stands on what. The fill and outline passes share one
 * routine, so their bars coincide.
 */
#include "tbngcdiscretablebase.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kvgraphextents.h"
#include "kvplane5.h"
#include "tabulondata3.h"
#include "tbnnicestep.h"

TbnGCDiscretableBase::TbnGCDiscretableBase() = default;

TbnGCDiscretableBase::~TbnGCDiscretableBase() = default;

double TbnGCDiscretableBase::binLow(TabulonValue v)
{
    if (!options.UseLabelBasedAxes)
        return v.value;
    // Each category is one unit wide: the class at index 3 runs from 3 to 4 with its middle at
    // 3.5. The mid-point must be computed by the same expression that filled categoryValues, or
    // the lookup misses and gives -1.
    return categoryValues.indexOf((v.value + v.upper) * 0.5);
}

double TbnGCDiscretableBase::binMid(TabulonValue v)
{
    if (!options.UseLabelBasedAxes)
        return (v.value + v.upper) * 0.5;
    return categoryValues.indexOf((v.value + v.upper) * 0.5) + 0.5;
}

double TbnGCDiscretableBase::binHigh(TabulonValue v)
{
    if (!options.UseLabelBasedAxes)
        return v.upper;
    return categoryValues.indexOf((v.value + v.upper) * 0.5) + 1;
}

bool TbnGCDiscretableBase::hasClassIntervals(TabulonColumn3 *column)
{
    return column && column->type() == TbnColumnFrequency && column->partnerType == TbnColumnGroup;
}

TabulonColumn3 *TbnGCDiscretableBase::seriesColumn(TabulonData3 *document, const KvOptionDataSet &ds)
{
    if (!document || ds.ignoreData || !ds.hasRequiredColumns())
        return nullptr;
    return document->column(ds.columns[0]);
}

double TbnGCDiscretableBase::ownClassWidth(TabulonColumn3 *column, const KvOptionTabulon3 &o,
                                           int automaticClasses)
{
    if (column->type() == TbnColumnFrequency && column->partnerType == TbnColumnData)
        return niceStep(column->minimum, column->maximum, column->positionSpan);
    const double width = o.Histogram_Width;
    // The negated comparison also catches NaN, which would pass a plain test for width <= 0.
    if (!(width > 0) || !std::isfinite(width))
        return niceStep(column->minimum, column->maximum, automaticClasses);
    return width;
}

int TbnGCDiscretableBase::stackedAutomaticClasses(TabulonColumn3 *column, const KvOptionTabulon3 &o)
{
    // With 12 groups asked for and 5 values this gives 5. The lower bound of 1 covers an empty
    // column and a group number of zero or less.
    return std::max(1, std::min(o.Histogram_NumberGroups, column->count));
}

double TbnGCDiscretableBase::makeClasses(TabulonColumn3 *column, const KvOptionTabulon3 &o,
                                         int automaticClasses, const KvGraphExtents::SharedClasses *shared)
{
    QList<TabulonCell> classes;
    // The statistics come before the width, because ownClassWidth reads the column's minimum and
    // maximum.
    column->computeStatistics(classes);
    double width;
    if (shared && shared->shared) {
        width = shared->width;
        column->groupByWidth(width, classes, shared->automaticStart, shared->start);
    } else {
        width = ownClassWidth(column, o, automaticClasses);
        column->groupByWidth(width, classes, o.Histogram_AutoStartGroups, o.Histogram_StartGroups);
    }

    // componentBins owns its entries, so the old ones are deleted before the list is emptied. A
    // pointer taken from it does not survive the next grouping.
    qDeleteAll(componentBins);
    componentBins.clear();
    componentBins.reserve(classes.size());
    for (const TabulonCell &c : qAsConst(classes))
        componentBins.append(new TabulonValue(c));
    return width;
}

QVector<TbnGCDiscretableBase::SeriesClass>
TbnGCDiscretableBase::seriesClasses(TabulonData3 *document, int columnIndex, bool density, bool withEmpty)
{
    QVector<SeriesClass> out;
    TabulonColumn3 *column = document ? document->column(columnIndex) : nullptr;
    if (!column)
        return out;

    // Typed intervals are read from the column's cells on each call and ignore withEmpty. Grouped
    // classes come from componentBins, so makeClasses must have run for this same column
    // beforehand.
    if (hasClassIntervals(column)) {
        out.reserve(column->cells().size());
        for (const TabulonCell &cell : column->cells()) {
            if (cell.value == Tbn_MISSING_VALUE || cell.upper == Tbn_MISSING_VALUE)
                continue;
            const int kind = document->cellKind(cell.row, columnIndex);
            if (kind == TbnCellMasked)
                continue;
            if (density && !(classWidthOf(cell) > 0))
                continue;
            SeriesClass c;
            c.bin = cell;
            c.frequency = cell.frequency;
            c.highlighted = kind == TbnCellHighlighted;
            out.append(c);
        }
        return out;
    }

    // Grouped classes show highlighting only for a data column with its frequencies
    // beside it.
    TabulonColumn3 *right = document->column(columnIndex + 1);
    const bool showHighlight = columnIndex + 1 < TabulonData3::LetterColumns && column->type() == TbnColumnData
        && right && right->type() == TbnColumnFrequency;
    out.reserve(componentBins.size());
    for (const TabulonValue *bin : qAsConst(componentBins)) {
        // Cumulative graphs ask for the empty classes too: counts of 2, 0 and 3 give bars of 2, 2
        // and 5, and dropping the middle class would leave a hole in the staircase.
        if (bin->value == Tbn_MISSING_VALUE || (!withEmpty && bin->frequency == 0))
            continue;
        SeriesClass c;
        c.bin = *bin;
        c.frequency = bin->frequency;
        c.highlighted = showHighlight && (bin->kind & TbnCellKindMask) == TbnCellHighlighted;
        out.append(c);
    }
    return out;
}

void TbnGCDiscretableBase::drawBar(QPainter *painter, KvPlane5 *plane, const TabulonValue &bin, double bottom,
                                   double top, bool fillPass, const QBrush &brush, const QPen &pen)
{
    const double low = binLow(bin);
    const double high = binHigh(bin);
    // The corners run from bottom left over the top to bottom right. As an open line this leaves
    // out the bottom edge, while the polygon fill closes the shape by itself.
    const double xs[4] = { low, low, high, high };
    const double ys[4] = { bottom, top, top, bottom };
    QPolygonF corners;
    corners.reserve(4);
    for (int i = 0; i < 4; ++i) {
        KvPoint p;
        if (!screenPoint(plane, xs[i], ys[i], p))
            return; // a bar without a place on the plane is left out
        corners << p.toPointF();
    }
    if (fillPass) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(brush);
        drawPolygonInArea(painter, plane, corners, Qt::OddEvenFill);
    } else {
        painter->setPen(pen);
        drawPolylineInArea(painter, plane, corners);
    }
}

void TbnGCDiscretableBase::findNextBin(const TabulonValue &v, KvGraphExtents *extents)
{
    // Bins are unique by their bounds, so the one after the last found, when it
    // matches, is the first match; classes mostly follow the bins' order.
    const int next = currentBin + 1;
    // The bounds are compared exactly, and currentBin may still be left from an earlier walk, so a
    // mismatch, a value of -1 or the end of the list falls back to the full search.
    if (extents && currentBin >= 0 && next < extents->bins.size() && extents->bins[next].value == v.value
        && extents->bins[next].upper == v.upper)
        currentBin = next;
    else
        findBin(v, extents);
}

double TbnGCDiscretableBase::heightDivisor(int scale, double n, double classWidth)
{
    double d = 1;
    switch (scale) {
    // With n = 50 the divisor is 0.5, so a class of 10 becomes 20 percent high.
    case PercentageScale: d = n / 100.0; break;
    case RelativeScale: d = n; break;
    case DensityScale: d = classWidth; break;
    default: break;
    }
    return d == 0 ? 1 : d;
}

double TbnGCDiscretableBase::stackScale(int scale, double n)
{
    switch (scale) {
    // A factor rather than a divisor: with n = 40 it is 2.5, and a class of 8 adds 20 to the
    // stack. An n of 0 gives flat bars.
    case PercentageScale: return n == 0 ? 0 : 100.0 / n;
    case RelativeScale: return n == 0 ? 0 : 1.0 / n;
    default: return 1;
    }
}

// ---- Histograms ----------------------------------------------------------------------

TabulonColumn3 *TbnGCDiscretableBase::startExtents(TabulonData3 *document, int dataSet, bool hiddenCounts,
                                                   KvGraphExtents &local)
{
    // Emptied before any check, so that a series that drops out keeps no categories from an
    // earlier run.
    categoryValues.clear();
    if (!document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return nullptr;
    const KvOptionDataSet &ds = document->options.dataSets[dataSet];
    TabulonColumn3 *column = (ds.hideGraph && !hiddenCounts) ? nullptr : seriesColumn(document, ds);
    if (!column)
        return nullptr;
    QList<TabulonCell> scratch;
    column->computeStatistics(scratch);
    local.xMin = column->minimum;
    local.xMax = column->maximum;
    seriesN = column->n;
    // A column whose n is 0 is still returned, with its extents marked as not valid.
    local.valid = seriesN > 0;
    return column;
}

void TbnGCDiscretableBase::groupWithRoom(TabulonColumn3 *column, const KvOptionTabulon3 &o, int automaticClasses,
                                         KvGraphExtents &local, const KvGraphExtents::SharedClasses *shared)
{
    // With a width of 2 and values from 1 to 9, the x range becomes -2 to 12.
    const double width = makeClasses(column, o, automaticClasses, shared);
    // The width is measured again from the first class's bounds to get its decimal reading;
    // without any class the chosen width stands.
    classWidth = componentBins.isEmpty() ? width : classWidthOf(*componentBins.first());
    // One and a half class widths of room on each side.
    local.xMin -= 1.5 * width;
    local.xMax += 1.5 * width;
    local.minGap = classWidth;
}

const KvGraphExtents::SharedClasses &TbnGCDiscretableBase::stackClasses(TabulonData3 *document, int dataSet,
                                                                        KvGraphExtents *extents)
{
    // The document, data set and extents are used unchecked here, so the caller must have
    // validated them, as stackedExtents does through startExtents. The result is a reference into
    // the extents' own table and must not outlive it.
    const int type = document->options.dataSets[dataSet].graphType;
    const auto known = extents->sharedClasses.constFind(type);
    if (known != extents->sharedClasses.constEnd())
        return known.value();

    const KvOptionTabulon3 &o = document->options;
    // The polygons aim at twelve classes; the histograms at Histogram_NumberGroups, or
    // fewer for few values.
    const bool polygon = type == TbnGraphType::stackedFreqPolygon;
    // A hidden stacked histogram takes no part in the stack; a hidden polygon or
    // cumulative histogram does.
    const bool hiddenCounts = type != TbnGraphType::stackedHistogram;
    bool first = true;
    bool differ = false;
    double width = 0;
    double origin = 0;
    double lowest = 0;
    double highest = 0;
    qint64 count = 0;
    for (const KvOptionDataSet &ds : o.dataSets) {
        if (ds.graphType != type || (ds.hideGraph && !hiddenCounts))
            continue;
        TabulonColumn3 *column = seriesColumn(document, ds);
        if (!column || hasClassIntervals(column))
            continue; // typed classes stay as typed
        QList<TabulonCell> scratch;
        column->computeStatistics(scratch);
        // A series without any weight draws nothing of substance, so it must not force a common
        // width on the others.
        if (!(column->n > 0))
            continue;
        const double w = ownClassWidth(column, o, polygon ? 12 : stackedAutomaticClasses(column, o));
        // Where the grid of its classes starts: the given start, or the automatic grid
        // centred on the multiples of the width.
        const double g = !o.Histogram_AutoStartGroups && o.Histogram_StartGroups <= column->minimum
            ? o.Histogram_StartGroups : -w / 2;
        if (first) {
            width = w;
            origin = g;
            lowest = column->minimum;
            highest = column->maximum;
            first = false;
        } else {
            // Widths of 2 and 5 differ. So do equal widths of 2 when a given start of 0 suits one
            // series but lies above the other's minimum, which puts that one on the automatic grid
            // from -1. Either difference would leave bars cut at bounds that do not meet.
            differ = differ || w != width || g != origin;
            lowest = std::min(lowest, column->minimum);
            highest = std::max(highest, column->maximum);
        }
        // Summed in 64 bits so that several long columns cannot overflow; the total returns to int
        // only after being capped by the group number.
        count += column->count;
    }

    KvGraphExtents::SharedClasses shared;
    // Without a difference, shared stays false and makeClasses lets each series use its own
    // settings, which are then equal anyway.
    if (differ) {
        shared.shared = true;
        shared.width = o.Histogram_Width;
        if (!(shared.width > 0) || !std::isfinite(shared.width)) {
            const int classes = polygon ? 12
                : static_cast<int>(std::max<qint64>(1, std::min<qint64>(o.Histogram_NumberGroups, count)));
            shared.width = niceStep(lowest, highest, classes);
        }
        // The given start has to lie at or below the lowest value of all the series, not just of
        // one, or else the automatic start is used for all.
        shared.automaticStart = o.Histogram_AutoStartGroups || !(o.Histogram_StartGroups <= lowest);
        shared.start = o.Histogram_StartGroups;
    }
    // Stored even when nothing is shared, so that the next series of this type finds the answer
    // instead of repeating the loop.
    return *extents->sharedClasses.insert(type, shared);
}

void TbnGCDiscretableBase::histogramExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents,
                                            bool cumulative)
{
    KvGraphExtents local;
    TabulonColumn3 *column = extents ? startExtents(document, dataSet, true, local) : nullptr;
    if (!column)
        return;
    const KvOptionTabulon3 &o = document->options;
    const int scale = o.Histogram_ShowFreq;
    const bool density = scale == DensityScale;
    double countMax = 0;
    double relMax = 0;
    double total = 0;
    bool counted = false;
    // Gathers the tallest class, the sum and the category mid-points in one walk, for typed and
    // grouped classes alike.
    const auto count = [&](double g, const TabulonValue &bin) {
        countMax = std::max(countMax, g);
        if (seriesN > 0)
            relMax = std::max(relMax, g / seriesN);
        total += g;
        counted = true;
        categoryValues.append((bin.value + bin.upper) * 0.5);
    };

    if (hasClassIntervals(column)) {
        const QVector<SeriesClass> classes = seriesClasses(document, o.dataSets[dataSet].columns[0], density, true);
        // Starts above any ordinary width, so that the first positive one replaces it.
        double w = 100000000000000000.0;
        for (const SeriesClass &c : classes)
            if (classWidthOf(c.bin) > 0)
                w = std::min(w, classWidthOf(c.bin));
        classWidth = w;
        local.minGap = w;
        // Density heights are first expressed against the narrowest width and divided by it at the
        // end. A class of 6 that is 3 wide, with a narrowest width of 2, counts as 4 here and ends
        // as 4 / 2 = 2, which is 6 / 3. The density filter in seriesClasses keeps zero widths out
        // of this division.
        for (const SeriesClass &c : classes)
            count(density ? c.frequency * w / classWidthOf(c.bin) : c.frequency, c.bin);
    } else {
        groupWithRoom(column, o, 12, local);
        for (const TabulonValue *bin : qAsConst(componentBins))
            count(bin->frequency, *bin);
    }

    // The tallest bar as drawn; for the cumulative kind the last one.
    const double top = cumulative ? total : countMax;
    // A cumulative series ends at the full 100 or 1, so its top needs no search; without any class
    // it stays at 0.
    switch (scale) {
    case PercentageScale: local.yMax = cumulative ? (counted ? 100 : 0) : relMax * 100; break;
    case RelativeScale: local.yMax = cumulative ? (counted ? 1 : 0) : relMax; break;
    case DensityScale: local.yMax = top / classWidth; break;
    default: local.yMax = top; break;
    }
    extents->include(local);
}

void TbnGCDiscretableBase::stackedExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents,
                                          bool cumulative)
{
    // A hidden stacked histogram takes no room; a hidden cumulative one still raises
    // the stack it would stand in.
    KvGraphExtents local;
    TabulonColumn3 *column = extents ? startExtents(document, dataSet, cumulative, local) : nullptr;
    if (!column)
        return;
    const KvOptionTabulon3 &o = document->options;
    const int scale = o.Histogram_ShowFreq;
    const bool density = scale == DensityScale;
    const double s = stackScale(scale, seriesN);
    double running = 0;
    QVector<int> own;
    double lastUpper = -std::numeric_limits<double>::infinity();
    // The y range comes from the shared bins, where the classes of all stacked series
    // add up.
    const auto add = [&](TabulonValue bin, double frequency) {
        // Density divides by the class's own width, the other scales multiply by one factor for
        // the whole series. For a cumulative series the scaled amount is then replaced by the
        // running total, so the bin receives the height of the step and not just its rise.
        double amount = frequency * (density ? 1 / classWidthOf(bin) : s);
        if (cumulative)
            amount = running += amount;
        categoryValues.append((bin.value + bin.upper) * 0.5);
        bin.frequency = amount;
        // The size tells whether addBin appended a new bin, which then sits at index before. If an
        // earlier series ended at 10 with a total of 5 and this one brings a new class from 10 to
        // 12 at height 3, that bin has to hold 8.
        const int before = extents->bins.size();
        extents->addBin(bin);
        if (!cumulative)
            return;
        // A class no series before this one has: those that ended below it stand there
        // at their totals.
        if (extents->bins.size() > before)
            for (const QPair<double, double> &t : qAsConst(extents->cumulativeTotals))
                if (startsAtOrAfter(extents->bins[before], t.first))
                    extents->bins[before].frequency += t.second;
        // The bins this series fills itself are remembered, so that the closing step does not add
        // its total to them again.
        own.append(extents->findBin(bin));
        lastUpper = std::max(lastUpper, bin.upper);
    };

    if (hasClassIntervals(column)) {
        for (const SeriesClass &c : seriesClasses(document, o.dataSets[dataSet].columns[0], density, true))
            add(c.bin, c.frequency);
    } else {
        // The shared classes are settled before grouping, because they replace this column's own
        // width and start.
        groupWithRoom(column, o, stackedAutomaticClasses(column, o), local, &stackClasses(document, dataSet, extents));
        for (const TabulonValue *bin : qAsConst(componentBins))
            add(*bin, bin->frequency);
    }
    // A cumulative series stands at its total in the classes after its last one: its
    // staircase, and so the stack, never falls.
    if (cumulative && !own.isEmpty()) {
        // If this series ends at 4 with a total of 7 and an earlier one left 3 in the bin from 4
        // to 6, that bin rises to 10. Recording the total below does the same for bins that later
        // series add, so the stack's height does not depend on which series came first.
        for (int i : binsAfter(*extents, own, lastUpper))
            extents->bins[i].frequency += running;
        extents->cumulativeTotals.append({ lastUpper, running });
    }
    extents->include(local);
}

bool TbnGCDiscretableBase::startsAtOrAfter(const TabulonValue &bin, double upper)
{
    // Classes of different series laid out from the same width meet on the decimal grid;
    // a billionth of a class takes in the last bit of their arithmetic.
    return bin.value >= upper - 1e-9 * std::fabs(bin.upper - bin.value);
}

QVector<int> TbnGCDiscretableBase::binsAfter(const KvGraphExtents &extents, const QVector<int> &own, double upper)
{
    // A typed interval without width, such as 5 to 5, starts at its own upper bound and would pass
    // the test below, so the series' own bins are marked and skipped. Indices outside the list,
    // such as -1 for a bin not found, are ignored.
    QVector<bool> isOwn(extents.bins.size(), false);
    for (int i : own)
        if (i >= 0 && i < isOwn.size())
            isOwn[i] = true;
    QVector<int> after;
    for (int i = 0; i < extents.bins.size(); ++i)
        if (!isOwn[i] && startsAtOrAfter(extents.bins[i], upper))
            after.append(i);
    return after;
}

void TbnGCDiscretableBase::histogramPass(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                         KvGraphExtents *extents, bool fillPass, bool stacked, bool cumulative)
{
    if (!painter || !plane || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    // Copied before any bar is placed, because binLow and binHigh take the axis mode from this
    // copy.
    options = document->options;
    const KvOptionDataSet &ds = options.dataSets[dataSet];
    TabulonColumn3 *column = seriesColumn(document, ds);
    // Leaving here also keeps a hidden series out of the shared bins, so the series after it stand
    // directly on those before it.
    if (ds.hideGraph || !column)
        return;
    const int scale = options.Histogram_ShowFreq;
    const bool density = scale == DensityScale;
    const bool intervals = hasClassIntervals(column);
    // Both seriesN and classWidth date from the last extents step, so that step must have run for
    // this same series.
    const double d = heightDivisor(scale, seriesN, classWidth);
    const double s = stackScale(scale, seriesN);
    const QBrush fill = ds.fillBrush();
    const QBrush highlight = ds.effectiveBrush();
    const QPen pen = ds.pen();

    painter->save();
    double running = 0;
    QVector<int> own;
    double lastUpper = -std::numeric_limits<double>::infinity();
    for (const SeriesClass &c : seriesClasses(document, ds.columns[0], density, cumulative)) {
        double bottom = 0;
        double top;
        if (stacked) {
            // Stand on what the series before this one left in the class's bin.
            double amount = c.frequency * (density ? 1 / classWidthOf(c.bin) : s);
            if (cumulative)
                amount = running += amount;
            // The shared bins serve as the current height of the stack. They have to start from
            // zero for each drawing pass; otherwise the first series would stand on heights left
            // from the extents step or the previous pass.
            findNextBin(c.bin, extents);
            bottom = currentBinCount(extents);
            top = bottom + amount;
            // Added after the bottom has been read, so that this bar stands on the earlier series
            // and the next one stands on this bar.
            addToCurrentBin(amount, extents);
            own.append(currentBin);
            lastUpper = std::max(lastUpper, c.bin.upper);
        } else if (intervals) {
            // In the density scale classWidth cancels against d, leaving frequency over the
            // interval's own width.
            top = c.frequency * (density ? classWidth / classWidthOf(c.bin) : 1) / d;
            // Intervals may differ in width, so the scaled heights are summed here rather than the
            // counts.
            if (cumulative)
                top = running += top;
        } else if (cumulative) {
            // Grouped classes share one divisor, so the counts are summed and divided once: counts
            // of 3 and 5 with n = 80 in percent give 3 / 0.8 = 3.75 and 8 / 0.8 = 10.
            running += c.frequency;
            top = running / d;
        } else {
            top = c.frequency / d;
        }
        drawBar(painter, plane, c.bin, bottom, top, fillPass, c.highlighted ? highlight : fill, pen);
    }
    if (stacked && cumulative && extents && !own.isEmpty()) {
        // Continues the series at its total over the later classes of the other series, as the
        // extents step did. Only heights change in this loop, not the number of bins, so the
        // indices stay valid. These bars have no class of their own in the series and take the
        // plain fill, not the highlight.
        for (int i : binsAfter(*extents, own, lastUpper)) {
            TabulonValue &bin = extents->bins[i];
            const double bottom = bin.frequency;
            bin.frequency += running;
            drawBar(painter, plane, bin, bottom, bin.frequency, fillPass, fill, pen);
        }
    }
    painter->restore();
}
