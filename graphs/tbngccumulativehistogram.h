#ifndef TBNGCCUMULATIVEHISTOGRAM_H
#define TBNGCCUMULATIVEHISTOGRAM_H

#include "tbngcdiscretablebase.h"

// A data series as a cumulative histogram (graph type 21): each class's bar rises from 0
// to the running total of the series up to and including that class, so the bars climb
// like a staircase and the last holds the whole series.
class TbnGCCumulativeHistogram : public TbnGCDiscretableBase
{
    Q_OBJECT
public:
    void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;
};

// A data series as a stacked cumulative histogram (graph type 22): each class's running
// total stands on the running totals of the series drawn before it.
class TbnGCCumulativeHistogramStacked : public TbnGCDiscretableBase
{
    Q_OBJECT
public:
    void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;
};

#endif
