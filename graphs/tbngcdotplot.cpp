#include "tbngcdotplot.h"

#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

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

    // A stack of large frequencies puts its markers a small fraction of a pixel apart,
    // each covering the last: drawn one by one they would cost time and memory by the
    // sum of the frequencies. The markers of a stack are therefore taken in groups, each
    // group the run of markers that lie closer than a device pixel to the group's first;
    // only the group's last marker, the one drawn on top of the others, is drawn and
    // gets a hit region, with its own row. Where markers lie a pixel or more apart every
    // group holds one marker, and the plot is drawn marker for marker. A group is found
    // by a search over the positions of a cell's markers (they move one way up the
    // stack), never by a walk over every unit of frequency.
    const QTransform toDevice = painter->deviceTransform();
    const auto apart = [&toDevice](const QPointF &from, const KvPoint &p) {
        // A whole pixel that rounding made a hair shorter still counts as a pixel; a
        // distance that cannot be measured counts as none, so it never splits a group.
        return QLineF(from, toDevice.map(p.toPointF())).length() >= 1.0 - 1e-6;
    };

    // A marker to draw: the cell it belongs to (in row order), its place in the cell's
    // stack, where it lies and its row.
    struct Pick
    {
        int order = 0;
        int k = 0;
        QPointF at;
        int row = 0;
        bool highlighted = false;
    };
    struct Group
    {
        bool open = false;
        QPointF first; // in device pixels
        Pick last;
    };
    std::vector<Pick> picks;
    std::vector<Group> groups(size_t(extents->bins.size()));

    int order = 0;
    for (const TabulonCell &cell : column->cells()) {
        const double v = cell.value;
        if (v == Tbn_MISSING_VALUE || std::isnan(v) || masked(cell))
            continue;
        const auto found = firstBin.constFind(v);
        if (found == firstBin.constEnd())
            continue;
        TabulonValue &bin = extents->bins[found.value()];
        Group &group = groups[size_t(found.value())];
        const double h = bin.frequency;
        const double f = cell.frequency;
        const bool highlighted = document->cellKind(cell.row, columnIndex) == TbnCellHighlighted;
        const auto place = [&](int k, KvPoint &p) { return screenPoint(plane, v, h + k, p); };
        // At most the count limit of markers a cell; the stack still rises by the
        // whole frequency, so a stored frequency far beyond it cannot stall the drawing.
        const int count = tbnClampCount(std::floor(f));
        int k = 1;
        while (k <= count) {
            KvPoint p;
            if (!place(k, p)) {
                // Heights the axis cannot place come below those it can: go on at the
                // first it can place, if any.
                KvPoint q;
                if (k == count || !place(count, q))
                    break;
                int lo = k, hi = count; // not placed at lo, placed at hi
                while (hi - lo > 1) {
                    const int mid = lo + (hi - lo) / 2;
                    (place(mid, q) ? hi : lo) = mid;
                }
                k = hi;
                continue;
            }
            if (!group.open || apart(group.first, p)) {
                if (group.open)
                    picks.push_back(group.last);
                group.open = true;
                group.first = toDevice.map(p.toPointF());
            }
            // The cell's last marker still within the group.
            int last = k;
            KvPoint top = p;
            KvPoint q;
            if (k < count && place(k + 1, q) && !apart(group.first, q)) {
                last = k + 1;
                top = q;
                int hi = count;
                while (last < hi) {
                    const int mid = last + (hi - last + 1) / 2;
                    if (place(mid, q) && !apart(group.first, q)) {
                        last = mid;
                        top = q;
                    } else {
                        hi = mid - 1;
                    }
                }
            }
            group.last = { order, last, top.toPointF(), cell.row, highlighted };
            k = last + 1;
        }
        bin.frequency = h + f;
        ++order;
    }
    for (const Group &group : groups)
        if (group.open)
            picks.push_back(group.last);
    std::sort(picks.begin(), picks.end(),
              [](const Pick &a, const Pick &b) { return a.order != b.order ? a.order < b.order : a.k < b.k; });

    // The dots are placed (and their hit regions registered) in row order first, then
    // drawn in that order.
    std::vector<TbnBandedMarkers::Mark> dots;
    dots.reserve(picks.size());
    // A dot stacked beyond a typed scale is not drawn.
    for (const Pick &pick : picks) {
        if (!inDataArea(plane, pick.at))
            continue;
        if (regionMap)
            regionMap->append(TbnRegionRec(
                QRectF(pick.at.x() - size, pick.at.y() - size, 2 * size, 2 * size).normalized(), dataSet, pick.row, -1));
        dots.push_back({ pick.at, pick.highlighted });
    }
    TbnBandedMarkers::draw(painter, ds, dots, scale);
}
