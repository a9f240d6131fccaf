/*
 * Answers which plane region or hit region lies under a point, and which hit regions lie inside a
 * rectangle. Both lists are walked in index order, so where regions overlap the earliest match
 * wins a point. A record with a positive radius is a pie sector and goes through the two static
 * functions, which read its width and height as angles in either order.
 */
#include "tbnregionmap.h"

#include "kvpoint.h"
#include "tbnnumeric.h"

#include <algorithm>
#include <cmath>

static const int tbnRegionRecMetaType = qRegisterMetaType<TbnRegionRec>("TbnRegionRec");

TbnRegionMap::TbnRegionMap() = default;

void TbnRegionMap::clear()
{
    regions.clear();
    for (QRect &r : planeRegions)
        r = QRect(0, 0, 0, 0);
}

int TbnRegionMap::planeRegionAt(const QPoint &p) const
{
    // QRectF includes the far edge: QRect(10, 10, 5, 5) matches x = 15, where QRect itself stops
    // at 14. A region of zero size, as after clear(), matches no point.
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
        // A sector's four numbers are a centre and two angles, not a rectangle.
        QRectF box = rec.bounds;
        if (rec.radius > 0 && !sectorBounds(rec, box))
            continue;
        // Two opposite corners settle it for the whole box. A bar of zero height still counts,
        // which QRectF's own rectangle test would refuse.
        if (!band.contains(box.topLeft()) || !band.contains(box.bottomRight()))
            continue;
        if (first) {
            out.clear();
            first = false;
        }
        out.append(rec);
    }
}

bool TbnRegionMap::sectorBounds(const TbnRegionRec &rec, QRectF &out)
{
    const double cx = rec.bounds.left();
    const double cy = rec.bounds.top();
    const double lo = std::min(rec.bounds.width(), rec.bounds.height());
    const double hi = std::max(rec.bounds.width(), rec.bounds.height());
    const double r = rec.radius;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(lo) || !std::isfinite(hi) || r <= 0)
        return false;
    double left = cx, right = cx, top = cy, bottom = cy;
    auto take = [&](double degrees) {
        const double t = degrees / 57.29577951;
        const double x = cx + r * std::cos(t);
        const double y = cy - r * std::sin(t); // counter-clockwise: up the screen
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    take(lo);
    take(hi);
    if (hi - lo >= 360) {
        take(0);
        take(90);
        take(180);
        take(270);
    } else {
        // The arc reaches the circle's extreme points at the quarter turns it passes.
        // (At most four; the count also ends the loop where adding 90 changes nothing.)
        double q = std::ceil(lo / 90.0) * 90.0;
        // From -30 to 100 the ceiling gives q = 0, so 0 and 90 are taken and 180 ends the loop.
        for (int i = 0; i < 4 && q < hi; ++i, q += 90.0)
            take(q);
    }
    out = QRectF(QPointF(left, top), QPointF(right, bottom));
    return true;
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
    // 135 becomes -225, so a sector's angles must lie in -270..90 to be found here.
    if (a > 90)
        a -= 360;
    // The limits are inclusive, so a point on the edge between two sectors belongs to both and
    // hitTest returns the earlier record.
    return lo <= a && a <= hi && v.length() <= rec.radius;
}
