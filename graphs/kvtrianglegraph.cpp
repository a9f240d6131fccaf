#include "kvtrianglegraph.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "kvtriaxes2.h"
#include "tabulondata3.h"
#include "tbnbandedmarkers.h"
#include "tbngcpointseries.h"
#include "tbnnumeric.h"
#include "tbnregionmap.h"

KvTriangleGraph::KvTriangleGraph() = default;

KvTriangleGraph::~KvTriangleGraph()
{
    m_scratch.clear();
}

void KvTriangleGraph::draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly)
{
    // Laying out only leaves the page as it is: the diagram has nothing to lay out.
    if (layoutOnly || !painter || !regionMap)
        return;
    regionMap->clear();
    QRect area = rect;
    regionMap->planeRegions[0] = drawTitle(painter, &area).normalized();
    if (!document)
        return;
    KvOptionTabulon3 &o = document->options;

    KvTriAxes2 axes;
    axes.layout(area, &o.plane, painter);
    axes.draw(painter);

    for (int d = 0; d < KvOptionTabulon3::DataSetCount; ++d) {
        KvOptionDataSet &ds = o.dataSets[d];
        if (ds.ignoreData || ds.hideGraph)
            continue;
        TabulonColumn3 *columns[3] = { document->column(ds.columns[0]), document->column(ds.columns[1]),
                                       document->column(ds.columns[2]) };
        if (ds.columns[0] == -1 || ds.columns[1] == -1 || ds.columns[2] == -1 || !columns[0] || !columns[1]
            || !columns[2])
            continue;
        int n = 0;
        for (TabulonColumn3 *c : columns) {
            c->computeStatistics(m_scratch);
            n = std::max(n, c->rowCount());
        }
        // The markers are placed (and their hit regions registered) in row order first,
        // then drawn in that order.
        std::vector<TbnBandedMarkers::Mark> markers;
        for (int row = 0; row < n; ++row) {
            double v[3];
            bool skip = false;
            bool highlighted = false;
            for (int j = 0; j < 3; ++j) {
                v[j] = columns[j]->valueForRow(row).value;
                // The cell's own kind: a selection in the table does not highlight a marker.
                const int kind = columns[j]->kindByte(row) & TbnCellKindMask;
                if (v[j] == Tbn_MISSING_VALUE || kind == TbnCellMasked)
                    skip = true;
                if (kind == TbnCellHighlighted)
                    highlighted = true;
            }
            if (skip)
                continue;
            // A row whose values sum to 0 (or to no number) has no place in the triangle.
            const KvPoint p = axes.toScreen(v[0], v[1], v[2]);
            if (p.x == Tbn_MISSING_VALUE || !p.isWithin(1e7))
                continue;
            TbnPointSeries::appendHitSquare(regionMap, p, ds.PointSize, d, row);
            markers.push_back({ p.toPointF(), highlighted });
        }
        TbnBandedMarkers::draw(painter, ds, markers, o.drawScale);
    }
}
