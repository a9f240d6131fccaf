#include "tbngraphcomponent.h"

#include "kvgraphextents.h"
#include "kvplane5.h"

#include <cmath>

TbnGraphComponent::TbnGraphComponent() = default;

TbnGraphComponent::~TbnGraphComponent()
{
    qDeleteAll(componentBins);
}

void TbnGraphComponent::drawUnderAxes(QPainter *, int, KvPlane5 *, TabulonData3 *, KvGraphExtents *,
                                      TbnRegionMap *)
{
}

void TbnGraphComponent::drawOverAxes(QPainter *, int, KvPlane5 *, TabulonData3 *, KvGraphExtents *,
                                     TbnRegionMap *)
{
}

void TbnGraphComponent::computeExtents(int, TabulonData3 *, KvGraphExtents *)
{
}

double TbnGraphComponent::binLow(TabulonValue v)
{
    return v.value;
}

double TbnGraphComponent::binMid(TabulonValue v)
{
    return (v.value + v.upper) * 0.5;
}

double TbnGraphComponent::binHigh(TabulonValue v)
{
    return v.upper;
}

double TbnGraphComponent::valueLow(TabulonValue v)
{
    return binLow(v);
}

double TbnGraphComponent::valueMid(TabulonValue v)
{
    return binMid(v);
}

double TbnGraphComponent::valueHigh(TabulonValue v)
{
    return binHigh(v);
}

void TbnGraphComponent::findBin(const TabulonValue &v, KvGraphExtents *extents)
{
    currentBin = extents ? extents->findBin(v) : -1;
}

double TbnGraphComponent::currentBinCount(KvGraphExtents *extents) const
{
    if (!extents || currentBin < 0 || currentBin >= extents->bins.size())
        return 0;
    return extents->bins[currentBin].frequency;
}

void TbnGraphComponent::addToCurrentBin(double amount, KvGraphExtents *extents)
{
    if (!extents || currentBin < 0 || currentBin >= extents->bins.size())
        return;
    extents->bins[currentBin].frequency += amount;
}

bool TbnGraphComponent::screenPoint(const KvPlane5 *plane, double x, double y, KvPoint &out)
{
    if (!plane)
        return false;
    const KvPoint p = plane->dataToScreen(x, y);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x == Tbn_MISSING_VALUE || p.y == Tbn_MISSING_VALUE)
        return false;
    out = p;
    return true;
}
