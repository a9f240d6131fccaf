#include "tbnregionmap.h"

#include "kvpoint.h"
#include "tbnnumeric.h"

#include <algorithm>

static const int tbnRegionRecMetaType = qRegisterMetaType<TbnRegionRec>("TbnRegionRec");

TbnRegionMap::TbnRegionMap()
{
    regions.reserve(3000);
}

void TbnRegionMap::clear()
{
    regions.clear();
    for (QRect &r : planeRegions)
        r = QRect(0, 0, 0, 0);
}

int TbnRegionMap::planeRegionAt(const QPoint &p) const
{
    for (int i = 0; i < PlaneRegionCount; ++i)
        if (QRectF(planeRegions[i]).contains(QPointF(p)))
            return i;
    return NoPlaneRegion;
}

bool TbnRegionMap::hitTest(const QPoint &p, TbnRegionList &out) const
{
    const QPointF pf(p);
    for (const TbnRegionRec &rec : regions) {
        const bool hit = rec.radius == -1 ? rec.bounds.contains(pf)
                                          : (rec.radius > 0 && sectorContains(pf, rec));
        if (hit) {
            out.clear();
            out.append(rec);
            return true;
        }
    }
    return false;
}

void TbnRegionMap::regionsWithin(const QRect &r, TbnRegionList &out) const
{
    const QRectF band = QRectF(r.normalized());
    bool first = true;
    for (const TbnRegionRec &rec : regions) {
        if (!band.contains(rec.bounds.topLeft()) || !band.contains(rec.bounds.bottomRight()))
            continue;
        if (first) {
            out.clear();
            first = false;
        }
        out.append(rec);
    }
}

bool TbnRegionMap::sectorContains(const QPointF &p, const TbnRegionRec &rec)
{
    const KvPoint centre(tbnTruncToInt(rec.bounds.left()), tbnTruncToInt(rec.bounds.top()));
    const double lo = std::min(rec.bounds.width(), rec.bounds.height());
    const double hi = std::max(rec.bounds.width(), rec.bounds.height());
    const KvPoint v = KvPoint(p) - centre;
    // Counter-clockwise degrees, as the pie stores its sectors, brought into -270..90
    // (the pie starts at 12 o'clock and runs clockwise down to -270).
    double a = v.angle() * 57.29577951;
    if (a > 90)
        a -= 360;
    return lo <= a && a <= hi && v.length() <= rec.radius;
}
