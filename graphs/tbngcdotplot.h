#ifndef TBNGCDOTPLOT_H
#define TBNGCDOTPLOT_H

#include "tbngraphcomponent.h"

// One data series as a dot plot (graph type 6): a marker per unit of frequency at each
// value, equal values stacking upward one unit of the y axis apart. The stacks live in
// the graph's shared bins, so a later dot-plot series continues the stacks of the
// series before it. Markers of a stack that would lie within a device pixel of each
// other are drawn once (the topmost, with its region), so a stack of large frequencies
// costs what it shows, not its height in units.
class TbnGCDotPlot : public TbnGraphComponent
{
    Q_OBJECT
public:
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;
};

#endif
