#ifndef TBNGCCUMMULATIVEFREQUENCY_H
#define TBNGCCUMMULATIVEFREQUENCY_H

#include <QPointF>
#include <QVector>

#include "tbngcdiscretablebase.h"

// A data series as a cumulative-frequency curve (graph type 9, an ogive): from the x
// axis through (value, running total) for every distinct value, or (upper bound,
// running total) for every class interval, optionally on to the right end of the x
// range with an arrowhead. Markers, highlighted class segments and one hit region per
// plain row are drawn over the curve. Everything is drawn over the axes.
class TbnGCCummulativeFrequency : public TbnGCDiscretableBase
{
    Q_OBJECT
public:
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    // The smallest difference between neighbouring distinct values (0 with fewer than
    // two), and the x where the curve's arrow ends.
    double smallestGap = 0;
    double endX = 0;

    // The screen points of the curve as last drawn, the start point first.
    QVector<QPointF> curve;

private:
    // The position in the cumulative table of the entry holding value, or -1.
    int tableIndexOf(double value) const;
};

#endif
