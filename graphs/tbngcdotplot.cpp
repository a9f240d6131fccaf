#include "tbngcdotplot.h"

#include <QHash>
#include <QPainter>

#include <cmath>

#include "kvgraphextents.h"
#include "kvplane5.h"
#include "tabulondata3.h"
#include "tbnbandedmarkers.h"
#include "tbnregionmap.h"

namespace {

TabulonColumn3 *dotColumn(TabulonData3 *document, int dataSet)
{
    if (!document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return nullptr;
    const KvOptionDataSet &ds = document->options.dataSets[dataSet];
    if (ds.ignoreData || ds.columns[0] < 0)
        return nullptr;
    return document->column(ds.columns[0]);
}

bool masked(const TabulonCell &cell)
{
    return (cell.kind & TbnCellKindMask) == TbnCellMasked;
}

} // namespace

void TbnGCDotPlot::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    // A hidden series still counts in the stacks and so in the y range.
    TabulonColumn3 *column = extents ? dotColumn(document, dataSet) : nullptr;
    if (!column)
        return;
    for (const TabulonCell &cell : column->cells())
        if (!masked(cell))
            extents->addBin(cell);
}

void TbnGCDotPlot::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                KvGraphExtents *extents, TbnRegionMap *regionMap)
{
    TabulonColumn3 *column = (painter && plane && extents) ? dotColumn(document, dataSet) : nullptr;
    if (!column)
        return;
    KvOptionDataSet ds = document->options.dataSets[dataSet];
    if (ds.hideGraph)
        return;
    const int columnIndex = ds.columns[0];
    const double scale = document->options.drawScale;
    const double size = ds.PointSize;

    // The first bin of each value, found once for the whole series rather than by a
    // walk of the bins per row (thousands of distinct values would make that slow).
    QHash<double, int> firstBin;
    firstBin.reserve(extents->bins.size());
    for (int i = 0; i < extents->bins.size(); ++i) {
        const double v = extents->bins[i].value;
        if (v == Tbn_MISSING_VALUE)
            break;
        if (!std::isnan(v) && !firstBin.contains(v))
            firstBin.insert(v, i);
    }

    // The dots are placed (and their hit regions registered) in row order first, then
    // drawn in that order.
    std::vector<TbnBandedMarkers::Mark> dots;
    for (const TabulonCell &cell : column->cells()) {
        const double v = cell.value;
        if (v == Tbn_MISSING_VALUE || std::isnan(v) || masked(cell))
            continue;
        const auto found = firstBin.constFind(v);
        if (found == firstBin.constEnd())
            continue;
        TabulonValue &bin = extents->bins[found.value()];
        const double h = bin.frequency;
        const double f = cell.frequency;
        const bool highlighted = document->cellKind(cell.row, columnIndex) == TbnCellHighlighted;
        // At most the count limit of markers a cell; the stack still rises by the
        // whole frequency, so a stored frequency far beyond it cannot stall the drawing.
        const int count = tbnClampCount(std::floor(f));
        for (int k = 1; k <= count; ++k) {
            KvPoint p;
            if (!screenPoint(plane, v, h + k, p))
                continue;
            if (regionMap)
                regionMap->append(
                    TbnRegionRec(QRectF(p.x - size, p.y - size, 2 * size, 2 * size).normalized(), dataSet, cell.row, -1));
            dots.push_back({ p.toPointF(), highlighted });
        }
        bin.frequency = h + f;
    }
    TbnBandedMarkers::draw(painter, ds, dots, scale);
}
