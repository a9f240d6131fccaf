#ifndef TBNGCHISTOGRAM_H
#define TBNGCHISTOGRAM_H

#include "tbngcdiscretablebase.h"

// The drawing and extents of one kind of the histogram family, chosen by whether its
// bars stand on the series before it (stacked) and whether they show running totals
// (cumulative). Fills under the axes, outlines over them.
class TbnGCHistogramKind : public TbnGCDiscretableBase
{
    Q_OBJECT
public:
    void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

protected:
    TbnGCHistogramKind(bool stacked, bool cumulative) : stacked(stacked), cumulative(cumulative) {}

private:
    const bool stacked;
    const bool cumulative;
};

// A data series as a histogram (graph type 8): one bar per class from 0 to its height
// in the page's frequency scale.
class TbnGCHistogram : public TbnGCHistogramKind
{
    Q_OBJECT
public:
    TbnGCHistogram() : TbnGCHistogramKind(false, false) {}
};

// A data series as a stacked histogram (graph type 20): each class stands on the same
// class of the series drawn before it.
class TbnGCHistogramStacked : public TbnGCHistogramKind
{
    Q_OBJECT
public:
    TbnGCHistogramStacked() : TbnGCHistogramKind(true, false) {}
};

#endif
