#ifndef TBNGCHISTOGRAM_H
#define TBNGCHISTOGRAM_H

#include "tbngcdiscretablebase.h"

// A data series as a histogram (graph type 8): one bar per class from 0 to its height
// in the page's frequency scale. Fills under the axes, outlines over them.
class TbnGCHistogram : public TbnGCDiscretableBase
{
    Q_OBJECT
public:
    void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;
};

// A data series as a stacked histogram (graph type 20): each class stands on the same
// class of the series drawn before it.
class TbnGCHistogramStacked : public TbnGCDiscretableBase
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
