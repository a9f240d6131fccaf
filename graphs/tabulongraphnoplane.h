#ifndef TABULONGRAPHNOPLANE_H
#define TABULONGRAPHNOPLANE_H

#include "tabulongraphbase.h"

// The base of the renderers that draw without a coordinate plane (pie, divided bar,
// stem-and-leaf, triangle): no point lies on a plane of theirs, so nothing snaps and
// no point is mapped.
class TabulonGraphNoPlane : public TabulonGraphBase
{
    Q_OBJECT
public:
    TabulonGraphNoPlane();
    ~TabulonGraphNoPlane() override;

    bool containsPoint(KvPoint p) override;
    KvPoint snapToGrid(KvPoint p, int divisions) override;
    KvPoint dataToScreen(KvPoint p) override;

protected:
    // The start of a drawing of the first series' column: clears the regions, draws the
    // title and leaves the area below it in area. Returns the column, or -1 when there
    // is nothing more to draw (no document, layout only, or no column).
    int startFirstSeries(QPainter *painter, const QRect &rect, TbnRegionMap *regionMap, bool layoutOnly,
                         QRect *area);
};

#endif
