#include "tbngcbargraph.h"

#include <QPainter>
#include <QPolygonF>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "kvgraphextents.h"
#include "kvoptiontabulon3.h"
#include "kvpen.h"
#include "kvplane5.h"
#include "tabulondata3.h"
#include "tabulongraphpie.h"
#include "tbnbandeddrawing.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

namespace {

// A row that makes a bar: it holds a value and is not masked.
struct CountingRow
{
    int row = 0;
    double value = 0;         // the bar's length: the count in a frequency column
    bool highlighted = false; // highlighted, or selected in the data table
};

// The counting rows of a column in row order. A row whose number is not finite has no
// bar to draw and is left out of every step alike.
QVector<CountingRow> countingRows(TabulonData3 *document, int columnIndex, TabulonColumn3 *column)
{
    QVector<CountingRow> rows;
    const bool frequencies = column->type() == TbnColumnFrequency;
    rows.reserve(column->cells().size());
    for (const TabulonCell &cell : column->cells()) {
        if (cell.value == Tbn_MISSING_VALUE || !std::isfinite(cell.value))
            continue;
        const int kind = document->cellKind(cell.row, columnIndex);
        if (kind == TbnCellMasked)
            continue;
        CountingRow r;
        r.row = cell.row;
        // The count as typed or written, as the pie shares it out: the weight of the
        // row's value is 1 where no values stand left of the counts (beside labels).
        r.value = frequencies ? TabulonGraphPie::countOf(cell) : cell.value;
        r.highlighted = kind == TbnCellHighlighted;
        if (r.value != Tbn_MISSING_VALUE && std::isfinite(r.value))
            rows.append(r);
    }
    return rows;
}

// The key by which a row's category is found among the shared bins.
TabulonValue rowKey(int row)
{
    TabulonValue v;
    v.value = v.upper = row;
    return v;
}

} // namespace

TabulonValue TbnGCBarGraphKind::rowBin(int row, double frequency)
{
    TabulonValue v = rowKey(row);
    v.rebuildText();
    v.frequency = frequency;
    v.kind = TbnCellNormal;
    return v;
}

double TbnGCBarGraphKind::halfWidth(const KvOptionTabulon3 &options)
{
    return options.BarCol_DeleteGap ? 0.5 : options.BarCol_WidthRatio;
}

TabulonColumn3 *TbnGCBarGraphKind::seriesColumn(TabulonData3 *document, int dataSet)
{
    if (!document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return nullptr;
    const KvOptionDataSet &ds = document->options.dataSets[dataSet];
    if (ds.ignoreData || !ds.hasRequiredColumns())
        return nullptr;
    return document->column(ds.columns[0]);
}

void TbnGCBarGraphKind::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    // A hidden series is not asked about: it keeps its categories, its share of the
    // value range and its slot, so that hiding it leaves the others where they were.
    TabulonColumn3 *column = extents ? seriesColumn(document, dataSet) : nullptr;
    if (!column)
        return;
    QList<TabulonCell> scratch;
    column->computeStatistics(scratch);
    const QVector<CountingRow> rows = countingRows(document, document->options.dataSets[dataSet].columns[0], column);

    double &valueMin = columns ? extents->yMin : extents->xMin;
    double &valueMax = columns ? extents->yMax : extents->xMax;
    // The lowest and highest bar ends of this series; 0 is where plain bars start.
    double lowest = 0;
    double highest = 0;
    if (stacked) {
        // Each row's category adds the row's value, so that after every series a bin
        // holds the total of its stack; the running totals on the way are the ends of
        // the pieces.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            extents->addBin(rowBin(it->row, it->value));
            const int k = extents->findBin(rowKey(it->row));
            if (k >= 0) {
                lowest = std::min(lowest, extents->bins[k].frequency);
                highest = std::max(highest, extents->bins[k].frequency);
            }
        }
        if (!rows.isEmpty())
            valueMax = std::max(valueMax, highest);
    } else {
        const bool frequencies = column->type() == TbnColumnFrequency;
        double top = frequencies ? 0 : column->maximum;
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            extents->addBin(rowBin(it->row, 0));
            if (frequencies)
                top = std::max(top, it->value);
            lowest = std::min(lowest, it->value);
        }
        valueMax = std::max(valueMax, top);
    }
    // Bars below 0 take the range down to their lowest end; the range still reaches 0,
    // where they start.
    if (lowest < 0) {
        valueMin = std::min(valueMin, lowest);
        valueMax = std::max(valueMax, 0.0);
    }
    if (!rows.isEmpty())
        seriesNumber = ++extents->barSeries;
}

void TbnGCBarGraphKind::drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                      KvGraphExtents *extents, TbnRegionMap *regionMap)
{
    drawPass(painter, dataSet, plane, document, extents, regionMap, true);
}

void TbnGCBarGraphKind::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                     KvGraphExtents *extents, TbnRegionMap *regionMap)
{
    drawPass(painter, dataSet, plane, document, extents, regionMap, false);
}

void TbnGCBarGraphKind::drawPass(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                 KvGraphExtents *extents, TbnRegionMap *regionMap, bool fillPass)
{
    if (!painter || !plane || !extents)
        return;
    TabulonColumn3 *column = seriesColumn(document, dataSet);
    if (!column)
        return;
    const KvOptionDataSet &ds = document->options.dataSets[dataSet];
    if (ds.hideGraph)
        return;
    // Side by side, the group of a category is shared by the series that have bars; a
    // series without a category in this drawing has no slot.
    if (!stacked && (seriesNumber < 1 || extents->barSeries < 1))
        return;
    const double d = halfWidth(document->options);
    const double width = stacked ? 2 * d : 2 * d / extents->barSeries;
    const TbnBandedDrawing::BandBrush fill = TbnBandedDrawing::shareWithBands(ds.fillBrush());
    const TbnBandedDrawing::BandBrush highlightFill = TbnBandedDrawing::shareWithBands(ds.effectiveBrush());
    const TbnBandedDrawing::BandPen pen = TbnBandedDrawing::shareWithBands(ds.pen());
    const TbnBandedDrawing::BandPen highlightPen = TbnBandedDrawing::shareWithBands(ds.effectivePen());

    // The bars are placed (and stacked, and registered) here in row order; then they are
    // drawn, band by band on several threads when there are many, from this list alone.
    QVector<QPointF> corners; // four per bar
    QVector<bool> highlighted;
    QVector<QRectF> bounds;
    const QVector<CountingRow> rows = countingRows(document, ds.columns[0], column);
    corners.reserve(rows.size() * 4);
    highlighted.reserve(rows.size());
    bounds.reserve(rows.size());
    for (const CountingRow &r : rows) {
        findBin(rowKey(r.row), extents);
        if (currentBin < 0)
            continue;
        // Category k spans k to k + 1 on its axis.
        const double k = currentBin;
        double base = 0;
        barStart = k + 0.5 - d;
        if (stacked)
            base = currentBinCount(extents);
        else
            barStart += (seriesNumber - 1) * width;
        barEnd = barStart + width;

        const double values[4] = { base, base + r.value, base + r.value, base };
        const double categories[4] = { barStart, barStart, barEnd, barEnd };
        QPointF bar[4];
        int placed = 0;
        for (; placed < 4; ++placed) {
            double x, y;
            dataPoint(values[placed], categories[placed], x, y);
            KvPoint p;
            if (!screenPoint(plane, x, y, p))
                break;
            bar[placed] = p.toPointF();
        }
        // The stack grows whether or not this piece has a place on the plane, so that
        // both passes and every later series stand on the same totals.
        if (stacked)
            addToCurrentBin(r.value, extents);
        if (placed < 4)
            continue;

        if (!fillPass && regionMap) {
            // Whole pixels, saturated: a bar far off a fixed range still makes a region.
            double x = tbnTruncToInt(bar[0].x());
            double y = tbnTruncToInt(bar[0].y());
            double w = tbnTruncToInt(bar[2].x() - bar[0].x());
            double h = tbnTruncToInt(bar[2].y() - bar[0].y());
            if (w < 0) {
                x += w;
                w = -w;
            }
            if (h < 0) {
                y += h;
                h = -h;
            }
            regionMap->append(TbnRegionRec(QRectF(x, y, w, h), dataSet, r.row, -1));
        }
        for (const QPointF &c : bar)
            corners.append(c);
        highlighted.append(r.highlighted);
        bounds.append(QPolygonF({ bar[0], bar[1], bar[2], bar[3] }).boundingRect());
    }

    painter->save();
    // Bars beyond a typed scale are cut at the data area as shapes (see cutArea): the
    // fill at the area, the outline at the area widened by half its pen.
    QVector<QPolygonF> cutFills;
    QVector<QVector<QPolygonF>> cutOutlines;
    QVector<bool> cut; // empty while no bar leaves the area
    for (int i = 0; i < bounds.size(); ++i) {
        if (!leavesDataArea(plane, bounds.at(i)))
            continue;
        if (cut.isEmpty()) {
            cut.resize(bounds.size());
            cutFills.resize(bounds.size());
            cutOutlines.resize(bounds.size());
        }
        cut[i] = true;
        const QPolygonF bar({ corners.at(4 * i), corners.at(4 * i + 1), corners.at(4 * i + 2), corners.at(4 * i + 3) });
        if (fillPass)
            cutFills[i] = fillInDataArea(plane, bar);
        else
            cutOutlines[i] = cutToDataArea(plane, bar, coveredWidth(highlighted.at(i) ? ds.effectivePen() : ds.pen()));
    }
    const auto isCut = [&](int i) { return !cut.isEmpty() && cut.at(i); };
    if (fillPass) {
        // Bands of about equal work: columns all reach down to the axis, so bands of
        // equal height would leave the lowest with most of it.
        TbnBandedDrawing::draw(painter, bounds, TbnBandedDrawing::shareWithBands(QPen(Qt::NoPen)),
                               [&](TbnBandedDrawing::BandPainter &p) {
            const TbnBandedDrawing::BandFilter band(p);
            const QPen noPen(Qt::NoPen);
            // Brushes of the band's own (see unsharedBrush).
            const TbnBandedDrawing::BandBrush bandFill = fill.unshared();
            const TbnBandedDrawing::BandBrush bandHighlightFill = highlightFill.unshared();
            p.setNoPen();
            for (int i = 0; i < highlighted.size(); ++i) {
                if (band.misses(bounds.at(i), noPen))
                    continue;
                p.setBrush(highlighted.at(i) ? bandHighlightFill : bandFill);
                if (!isCut(i))
                    p.drawPolygon(corners.constData() + 4 * i, 4, Qt::OddEvenFill);
                else if (!cutFills.at(i).isEmpty())
                    p.drawPolygon(cutFills.at(i).constData(), cutFills.at(i).size(), Qt::OddEvenFill);
            }
        });
    } else {
        // The side on the base is left to the axis or the piece below.
        TbnBandedDrawing::draw(painter, bounds, pen, [&](TbnBandedDrawing::BandPainter &p) {
            const TbnBandedDrawing::BandFilter band(p);
            // Pens of the band's own (see unsharedPen).
            const TbnBandedDrawing::BandPen bandPen = pen.unshared();
            const TbnBandedDrawing::BandPen bandHighlightPen = highlightPen.unshared();
            p.setNoBrush();
            for (int i = 0; i < highlighted.size(); ++i) {
                const TbnBandedDrawing::BandPen &outline = highlighted.at(i) ? bandHighlightPen : bandPen;
                if (band.misses(bounds.at(i), outline.value()))
                    continue;
                p.setPen(outline);
                if (!isCut(i)) {
                    p.drawPolyline(corners.constData() + 4 * i, 4);
                    continue;
                }
                for (const QPolygonF &run : cutOutlines.at(i))
                    p.drawPolyline(run.constData(), run.size());
            }
        });
    }
    painter->restore();
}
