#ifndef KVPLANEGEOMETRY_H
#define KVPLANEGEOMETRY_H

// Small helpers shared by the axes, the plane and the triangle: pixel truncation,
// scaled vectors and lines that skip points the mappings could not place.
#include <QPainter>
#include <QRect>

#include <cmath>

#include "kvpoint.h"
#include "tbnnumeric.h"

namespace KvPlaneGeometry {

// A computed coordinate as a pixel: truncated toward zero, saturating.
inline int px(double v)
{
    return tbnTruncToInt(v);
}

// A pixel size or coordinate bounded far inside the int range, so that sums of a
// few of them cannot overflow.
inline int boundedPx(double v)
{
    return tbnTruncClamp(v, -(1 << 28), 1 << 28);
}

// The normalised rectangle at (x, y) of size (w, h), each truncated and bounded.
inline QRect regionRect(double x, double y, double w, double h)
{
    return QRect(boundedPx(x), boundedPx(y), boundedPx(w), boundedPx(h)).normalized();
}

// The normalised rectangle with these two corners, each coordinate truncated and bounded.
inline QRect cornerRect(double x1, double y1, double x2, double y2)
{
    return QRect(QPoint(boundedPx(x1), boundedPx(y1)), QPoint(boundedPx(x2), boundedPx(y2))).normalized();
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

// A point near enough to any page to write a text there: texts are placed with int
// arithmetic, which must not run out of range.
inline bool isOnCanvas(const KvPoint &p)
{
    return isPlaced(p) && std::fabs(p.x) <= 1e6 && std::fabs(p.y) <= 1e6;
}

inline void drawSegment(QPainter *painter, const KvPoint &a, const KvPoint &b)
{
    if (isPlaced(a) && isPlaced(b))
        painter->drawLine(a.toPointF(), b.toPointF());
}

} // namespace KvPlaneGeometry

#endif
