/*
 * Supplies the point handling of renderers without a plane, and the opening steps their draw
 * methods share before drawing a column.
 */
#include "tabulongraphnoplane.h"

#include "tabulondata3.h"
#include "tbnregionmap.h"

TabulonGraphNoPlane::TabulonGraphNoPlane() = default;

TabulonGraphNoPlane::~TabulonGraphNoPlane() = default;

bool TabulonGraphNoPlane::containsPoint(KvPoint)
{
    return false;
}

KvPoint TabulonGraphNoPlane::snapToGrid(KvPoint p, int)
{
    return p;
}

KvPoint TabulonGraphNoPlane::dataToScreen(KvPoint p)
{
    return p;
}

int TabulonGraphNoPlane::startFirstSeries(QPainter *painter, const QRect &rect, TbnRegionMap *regionMap,
                                          bool layoutOnly, QRect *area)
{
    // Clearing comes first because callers append their own regions after this returns; regionMap
    // and area must not be null.
    regionMap->clear();
    *area = rect;
    regionMap->planeRegions[0] = drawTitle(painter, area).normalized();
    // The title is drawn and its region stored even for layoutOnly.
    if (!document || layoutOnly)
        return -1;
    return document->options.dataSets[0].columns[0];
}
