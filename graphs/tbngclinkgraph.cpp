#include "tbngclinkgraph.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

#include "kvplane5.h"
#include "tbnbandeddrawing.h"
#include "tbnbandedlines.h"
#include "tbnbandedmarkers.h"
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
    const KvOptionDataSet ds = o.dataSets[dataSet];
    TabulonColumn3 *first = nullptr;
    TabulonColumn3 *second = nullptr;
    if (ds.hideGraph || !linkColumns(document, ds, first, second))
        return;
    const int c1 = ds.columns[0];
    const int c2 = ds.columns[1];
    const double scale = o.drawScale;
    const bool arrows = o.LinkGraph_AddArrow;
    const KvPen plainPen = ds.pen();
    const KvPen highlightPen = ds.effectivePen();

    // How far a marker and the arrowhead reach from their anchor, outline included:
    // the arrowhead lies within its size of 5 and its half width.
    const double markerReach = TbnBandedMarkers::reach(ds, scale);
    const double arrowReach = 6;
    const auto around = [](const QPointF &p, double r) { return QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r); };
    // What a mark costs to draw, in pixels of line: a line its length and a little
    // more, a marker or an arrowhead about as much as a line of four hundred pixels.
    constexpr double LineCost = 15;
    constexpr double MarkCost = 400;

    // The links are placed here, on the calling thread; the band threads only read them.
    std::vector<Link> links;
    links.reserve(size_t(first->cells().size()));
    std::vector<TbnBandedLines::Work> work;
    work.reserve(3 * size_t(first->cells().size()));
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
        Link link;
        if (!screenAt(plane, a, LowerLevel, link.a) || !screenAt(plane, b, UpperLevel, link.b))
            continue;
        // A highlighted cell in either column highlights the whole link.
        link.highlighted = k1 == TbnCellHighlighted || k2 == TbnCellHighlighted;
        const QPointF pa = link.a.toPointF();
        const QPointF pb = link.b.toPointF();
        // Values beyond a typed scale: the link is cut at the data area, and an end
        // off the scale has no marker.
        link.showA = vertical ? onScale(plane, LowerLevel, a) : onScale(plane, a, LowerLevel);
        link.showB = vertical ? onScale(plane, UpperLevel, b) : onScale(plane, b, UpperLevel);
        link.line = QLineF(pa, pb);
        link.hasLine = cutToDataArea(plane, &link.line);
        link.showArrow = link.showA && link.showB;
        link.reach = QRectF(pa, pb).normalized();
        if (arrows)
            link.reach |= around((link.a + (link.b - link.a) * 0.5).toPointF(), arrowReach);
        work.push_back({ link.reach, LineCost + QLineF(pa, pb).length() + (arrows ? MarkCost : 0) });
        work.push_back({ around(pa, markerReach), MarkCost });
        work.push_back({ around(pb, markerReach), MarkCost });
        links.push_back(link);
    }
    const QPen noPen(Qt::NoPen);

    // The lines drawn: the links and the arrowheads' sides in the series' pens, and
    // the markers' strokes.
    const bool thin = TbnBandedLines::drawsThin(painter, plainPen) && TbnBandedLines::drawsThin(painter, highlightPen)
                      && TbnBandedMarkers::drawThin(painter, ds);

    const TbnBandedDrawing::BandPen sharedPlainPen = TbnBandedDrawing::shareWithBands(plainPen);
    const TbnBandedDrawing::BandPen sharedHighlightPen = TbnBandedDrawing::shareWithBands(highlightPen);
    const TbnBandedMarkers::BandSeries series = TbnBandedMarkers::shareWithBands(ds);
    painter->save();
    // The lines run up the page in the horizontal graph and across it in the vertical
    // one: the bands run across them.
    TbnBandedLines::draw(painter, work,
                         vertical ? TbnBandedLines::Split::Rows : TbnBandedLines::Split::Columns, thin,
                         [&](TbnBandedDrawing::BandPainter &p, const TbnBandedLines::Band &band) {
        // One arrowhead drawer per pen for the series: a drawer made afresh for every
        // row parsed its default width text each time. A band has its own: a drawer
        // keeps its brush while it draws.
        TbnBandedMarkers::BandArrow plainArrow(sharedPlainPen);
        TbnBandedMarkers::BandArrow highlightArrow(sharedHighlightPen);
        for (const Link &link : links) {
            const QPointF pa = link.a.toPointF();
            const QPointF pb = link.b.toPointF();
            const TbnBandedDrawing::BandPen &pen = link.highlighted ? sharedHighlightPen : sharedPlainPen;
            if (link.hasLine && !band.misses(link.reach, pen.value())) {
                p.setPen(pen);
                p.drawLine(link.line);
                if (arrows && link.showArrow) {
                    const KvPoint middle = link.a + (link.b - link.a) * 0.5;
                    TbnBandedMarkers::drawArrow(p, link.highlighted ? highlightArrow : plainArrow, middle, link.a, 3,
                                                5, false);
                }
            }
            if (link.showA && !band.misses(around(pa, markerReach), noPen))
                TbnBandedMarkers::drawMarker(p, series, pa, link.highlighted, scale);
            if (link.showB && !band.misses(around(pb, markerReach), noPen))
                TbnBandedMarkers::drawMarker(p, series, pb, link.highlighted, scale);
        }
    });
    painter->restore();
}
