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
};

#endif
