#include "tbngclinkgraph.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "kvarrowmark1.h"
#include "kvplane5.h"
#include "tabulondata3.h"

namespace {

// Both columns of a complete, not ignored series; false otherwise.
bool linkColumns(TabulonData3 *document, const KvOptionDataSet &ds, TabulonColumn3 *&first,
                 TabulonColumn3 *&second)
{
    if (!document || ds.ignoreData || ds.columns[0] < 0 || ds.columns[1] < 0)
        return false;
    first = document->column(ds.columns[0]);
    second = document->column(ds.columns[1]);
    return first && second;
}

bool hasValue(double v)
{
    return v != Tbn_MISSING_VALUE && !std::isnan(v);
}

} // namespace

bool TbnGCLinkKind::screenAt(const KvPlane5 *plane, double value, double level, KvPoint &out) const
{
    return vertical ? screenPoint(plane, level, value, out) : screenPoint(plane, value, level, out);
}

void TbnGCLinkKind::computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents)
{
    if (!document || !extents || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    scratch.reset();
    // The level axis reaches 1; its minimum is left unset and so becomes 0.
    (vertical ? scratch.xMax : scratch.yMax) = 1.0;
    const KvOptionDataSet ds = document->options.dataSets[dataSet];
    TabulonColumn3 *first = nullptr;
    TabulonColumn3 *second = nullptr;
    if (!linkColumns(document, ds, first, second))
        return;
    QList<TabulonCell> work;
    first->computeStatisticsNoMode(work);
    second->computeStatisticsNoMode(work);
    (vertical ? scratch.yMin : scratch.xMin) = std::min(first->minimum, second->minimum);
    (vertical ? scratch.yMax : scratch.xMax) = std::max(first->maximum, second->maximum);
    scratch.valid = true;
    extents->include(scratch);
}

void TbnGCLinkKind::drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                                 KvGraphExtents *, TbnRegionMap *)
{
    if (!painter || !plane || !document || dataSet < 0 || dataSet >= KvOptionTabulon3::DataSetCount)
        return;
    const KvOptionTabulon3 &o = document->options;
    KvOptionDataSet ds = o.dataSets[dataSet];
    TabulonColumn3 *first = nullptr;
    TabulonColumn3 *second = nullptr;
    if (ds.hideGraph || !linkColumns(document, ds, first, second))
        return;
    const int c1 = ds.columns[0];
    const int c2 = ds.columns[1];
    const double scale = o.drawScale;
    const KvPen plainPen = ds.pen();
    const KvPen highlightPen = ds.effectivePen();
    // One arrowhead drawer per pen for the whole series: a drawer made afresh for
    // every row parsed its default width text each time.
    KvArrowMark1 plainArrow;
    plainArrow.setPenAndFill(plainPen);
    KvArrowMark1 highlightArrow;
    highlightArrow.setPenAndFill(highlightPen);

    painter->save();
    for (const TabulonCell &cell : first->cells()) {
        const double a = cell.value;
        if (!hasValue(a))
            continue;
        TabulonCell other;
        if (!second->findCell(cell.row, other) || !hasValue(other.value))
            continue;
        const double b = other.value;
        const int k1 = document->cellKind(cell.row, c1);
        const int k2 = document->cellKind(cell.row, c2);
        if (k1 == TbnCellMasked || k2 == TbnCellMasked)
            continue;
        KvPoint pa, pb;
        if (!screenAt(plane, a, LowerLevel, pa) || !screenAt(plane, b, UpperLevel, pb))
            continue;
        // A highlighted cell in either column highlights the whole link.
        const bool highlighted = k1 == TbnCellHighlighted || k2 == TbnCellHighlighted;
        painter->setPen(highlighted ? highlightPen : plainPen);
        KvArrowMark1 &arrow = highlighted ? highlightArrow : plainArrow;
        painter->drawLine(QLineF(pa.toPointF(), pb.toPointF()));
        if (o.LinkGraph_AddArrow) {
            const KvPoint middle = pa + (pb - pa) * 0.5;
            arrow.draw(painter, middle, pa, 3, 5, false);
        }
        ds.drawMarker(painter, pa.toPointF(), highlighted, scale);
        ds.drawMarker(painter, pb.toPointF(), highlighted, scale);
    }
    painter->restore();
}
