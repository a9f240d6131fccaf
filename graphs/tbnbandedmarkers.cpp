#include "tbnbandedmarkers.h"

#include "kvoptiondataset.h"
#include "tbnbandedlines.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace TbnBandedMarkers {

double reach(const KvOptionDataSet &ds, double scale)
{
    const double outline = 0.75 / 72.0 * std::max(ds.pen().resolution(), ds.effectivePen().resolution());
    return std::max(std::abs(ds.PointSize), std::abs(ds.HighlightSize)) * std::abs(scale) + outline;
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

void draw(QPainter *painter, const KvOptionDataSet &ds, const std::vector<Marker> &markers, double scale)
{
    if (!painter || markers.empty())
        return;
    const double r = reach(ds, scale);
    const auto around = [r](const QPointF &p) { return QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r); };
    std::vector<TbnBandedLines::Work> work;
    work.reserve(markers.size());
    for (const Marker &m : markers)
        work.push_back({ around(m.at), 1 });
    const QPen noPen(Qt::NoPen);
    painter->save();
    TbnBandedLines::draw(painter, work, TbnBandedLines::Split::Rows, drawThin(painter, ds),
                         [&](QPainter *p, const TbnBandedLines::Band &band) {
        for (const Marker &m : markers)
            if (!band.misses(around(m.at), noPen))
                ds.drawMarker(p, m.at, m.highlighted, scale);
    });
    painter->restore();
}

} // namespace TbnBandedMarkers
