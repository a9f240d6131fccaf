#ifndef TBNREGIONMAP_H
#define TBNREGIONMAP_H

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QVector>

// One grabbable element of a drawn graph: a bar, a point or a pie sector.
struct TbnRegionRec
{
    // The element's screen rectangle. For a pie sector (radius > 0): centre x, centre y
    // and the two bounding angles in degrees, counter-clockwise as Qt counts (either order).
    QRectF bounds;
    int dataSet = 0;  // data series 0..23
    int point = 0;    // row, or sector index
    int radius = -1;  // -1 a rectangle; > 0 a sector of that radius; anything else unhittable

    TbnRegionRec() = default;
    TbnRegionRec(const QRectF &b, int set, int pt, int r = -1) : bounds(b), dataSet(set), point(pt), radius(r) {}
    bool operator==(const TbnRegionRec &o) const
    {
        return bounds == o.bounds && dataSet == o.dataSet && point == o.point && radius == o.radius;
    }
};

Q_DECLARE_METATYPE(TbnRegionRec)

using TbnRegionList = QList<TbnRegionRec>;

// The hit map of a graph page: 17 numbered plane regions and the hit regions in the
// order they were drawn.
class TbnRegionMap
{
public:
    static constexpr int PlaneRegionCount = 17;
    static constexpr int NoPlaneRegion = 17;

    TbnRegionMap();

    // Empties the hit list and resets the plane regions to (0, 0, 0, 0).
    void clear();
    void append(const TbnRegionRec &rec) { regions.append(rec); }

    // The index of the first plane region containing p (edges included), 17 when none.
    int planeRegionAt(const QPoint &p) const;
    // The first record containing p becomes the only element of out; false, and out
    // untouched, when there is none.
    bool hitTest(const QPoint &p, TbnRegionList &out) const;
    // Every record whose rectangle lies wholly inside r, in map order (a pie sector
    // when r holds its centre and its whole arc); out keeps its contents when none does.
    void regionsWithin(const QRect &r, TbnRegionList &out) const;
    // Whether p lies in the pie sector rec, both angles measured counter-clockwise.
    static bool sectorContains(const QPointF &p, const TbnRegionRec &rec);
    // The smallest rectangle around a pie sector, its centre and its arc, into out;
    // false (out untouched) when the record's numbers are not finite or its radius is
    // not above 0.
    static bool sectorBounds(const TbnRegionRec &rec, QRectF &out);

    QRect planeRegions[PlaneRegionCount];
    QVector<TbnRegionRec> regions;
};

#endif
