#include "tbnbandedmarkers.h"

#include "kvoptiondataset.h"
#include "kvpen.h"
#include "tbnbandeddrawing.h"
#include "tbnbandedlines.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace TbnBandedDrawing {

// What the series' markers and arrowheads need of the band painter and of the values
// prepared for the bands.
struct BandMarkerAccess
{
    static TbnBandedMarkers::BandSeries series(const KvOptionDataSet &prepared)
    {
        return TbnBandedMarkers::BandSeries(prepared);
    }
    static QPainter *painter(BandPainter &painter) { return painter.q; }
};

template <>
BandShared<KvOptionDataSet> BandShared<KvOptionDataSet>::unshared() const
{
    return BandShared(v.unshared());
}

} // namespace TbnBandedDrawing

namespace TbnBandedMarkers {

using TbnBandedDrawing::BandMarkerAccess;

BandSeries shareWithBands(const KvOptionDataSet &series)
{
    // The pens and brushes a marker is drawn with (each made from the series' own).
    for (const QPen &pen : { QPen(series.pen()), QPen(series.effectivePen()) })
        TbnBandedDrawing::shareWithBands(pen);
    for (const QBrush &brush : { series.fillBrush(), series.effectiveBrush() })
        TbnBandedDrawing::shareWithBands(brush);
    return BandMarkerAccess::series(series);
}

BandArrow::BandArrow(const TbnBandedDrawing::BandPen &pen)
{
    arrow.setPenAndFill(KvPen(pen.value()));
}

void drawMarker(TbnBandedDrawing::BandPainter &painter, const BandSeries &series, const QPointF &at,
                bool highlighted, double scale)
{
    series.value().drawMarker(BandMarkerAccess::painter(painter), at, highlighted, scale);
}

void drawArrow(TbnBandedDrawing::BandPainter &painter, BandArrow &arrow, const KvPoint &tip, const KvPoint &reference,
               int style, int size, bool offset)
{
    arrow.arrow.draw(BandMarkerAccess::painter(painter), tip, reference, style, size, offset);
}

double reach(const KvOptionDataSet &ds, double scale)
{
    const double outline = 0.75 / 72.0 * std::max(ds.pen().resolution(), ds.effectivePen().resolution());
    // In double: a damaged record's size may be INT_MIN, whose magnitude no int holds.
    const double size = std::max(std::abs(double(ds.PointSize)), std::abs(double(ds.HighlightSize)));
    return size * std::abs(scale) + outline;
}

bool drawThin(const QPainter *painter, const KvOptionDataSet &ds)
{
    if (ds.PointType == 5)
        return false;
    // The plus, the cross and the star are drawn as lines in a 0.75pt outline.
    if (ds.PointType == 1 || ds.PointType == 4 || ds.PointType == 8) {
        for (const KvPen &pen : { ds.pen(), ds.effectivePen() }) {
            QPen outline(pen);
            outline.setStyle(Qt::SolidLine);
            outline.setWidthF(0.75 / 72.0 * pen.resolution());
            if (!TbnBandedLines::drawsThin(painter, outline))
                return false;
        }
    }
    return true;
}

void draw(QPainter *painter, const KvOptionDataSet &ds, const std::vector<Mark> &marks, double scale,
          const QPen &linePen, TbnBandedLines::Split split)
{
    if (!painter || marks.empty())
        return;
    const double r = reach(ds, scale);
    const auto around = [r](const QPointF &p) { return QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r); };
    // What a mark costs to draw, in pixels of line: a line its length and a little
    // more, a marker about as much as a line of four hundred pixels.
    constexpr double LineCost = 15;
    constexpr double MarkerCost = 400;
    std::vector<TbnBandedLines::Work> work;
    work.reserve(2 * marks.size());
    bool lines = false;
    for (const Mark &m : marks) {
        if (m.hasLine) {
            work.push_back({ QRectF(m.line.p1(), m.line.p2()).normalized(), LineCost + m.line.length() });
            lines = true;
        }
        if (m.marker)
            work.push_back({ around(m.at), MarkerCost });
    }
    const bool thin = drawThin(painter, ds) && (!lines || TbnBandedLines::drawsThin(painter, linePen));
    const TbnBandedDrawing::BandPen sharedPen = TbnBandedDrawing::shareWithBands(linePen);
    const BandSeries sharedSeries = shareWithBands(ds);
    const QPen noPen(Qt::NoPen);
    painter->save();
    TbnBandedLines::draw(painter, work, split, thin, [&](TbnBandedDrawing::BandPainter &p, const TbnBandedLines::Band &band) {
        // Pens and brushes of the band's own: the bands' threads would otherwise count
        // references on the same pen data for every mark.
        const TbnBandedDrawing::BandPen pen = sharedPen.unshared();
        const BandSeries series = sharedSeries.unshared();
        for (const Mark &m : marks) {
            if (m.hasLine && !band.misses(QRectF(m.line.p1(), m.line.p2()).normalized(), pen.value())) {
                p.setPen(pen);
                p.drawLine(m.line);
            }
            if (m.marker && !band.misses(around(m.at), noPen))
                drawMarker(p, series, m.at, m.highlighted, scale);
        }
    });
    painter->restore();
}

} // namespace TbnBandedMarkers
