#ifndef KVPLANEGEOMETRY_H
#define KVPLANEGEOMETRY_H

// Small helpers shared by the axes, the plane and the triangle: pixel truncation,
// scaled vectors and lines that skip points the mappings could not place.
#include <QPainter>

#include <cmath>

#include "kvpoint.h"
#include "tbnnumeric.h"

namespace KvPlaneGeometry {

// A computed coordinate as a pixel: truncated toward zero, saturating.
inline int px(double v)
{
    return tbnTruncToInt(v);
}

inline KvPoint scaledTo(KvPoint v, double length)
{
    v.setLength(length);
    return v;
}

// A point that the mappings placed: finite, and not the missing value.
inline bool isPlaced(const KvPoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) != Tbn_MISSING_VALUE
        && std::fabs(p.y) != Tbn_MISSING_VALUE;
}

inline void drawSegment(QPainter *painter, const KvPoint &a, const KvPoint &b)
{
    if (isPlaced(a) && isPlaced(b))
        painter->drawLine(a.toPointF(), b.toPointF());
}

} // namespace KvPlaneGeometry

#endif
