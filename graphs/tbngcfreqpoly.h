#ifndef TBNGCFREQPOLY_H
#define TBNGCFREQPOLY_H

#include <QPointF>
#include <QVector>

#include "tbngcdiscretablebase.h"

// A data series as a frequency polygon (graph type 11): the mid-points of its classes
// joined at the classes' heights in the page's frequency scale, the area under the line
// filled. With FreqPoly_ShowEnds the polygon comes down to the x axis half a class width
// beyond its first and last classes; without, the fill closes from the last vertex
// straight back to the first. The first pass builds the vertices and fills; the second
// strokes the line through the same vertices.
class TbnGCFreqPoly : public TbnGCDiscretableBase
{
    Q_OBJECT
public:
    void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    // The screen vertices of the last first pass, in drawing order.
    QVector<QPointF> vertices;

protected:
    // The extents both polygons share; the column, or null when the series contributes
    // nothing.
    TabulonColumn3 *polygonExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents);
    // The height divisor of one class: the class's own width in the density scale.
    double classDivisor(const SeriesClass &c, bool intervals) const;
    // Half a class on the x axis: where the ends stand beyond the outermost classes.
    double halfClass() const;
    // The series' pen and its column when a pass may draw; null otherwise.
    TabulonColumn3 *passColumn(int dataSet, TabulonData3 *document);
};

// A data series as a stacked frequency polygon (graph type 19): its line stands on the
// lines of the series drawn before it, and the band between the stack below and its own
// line is filled. It always has its ends, which stand on whatever the series before left
// in the empty classes beside the outermost classes.
class TbnGCFreqPolyStacked : public TbnGCFreqPoly
{
    Q_OBJECT
public:
    void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    // The closed outline of the last first pass: the left end, the stack below from left
    // to right, then the top line from right to left (vertices holds the top line).
    QVector<QPointF> band;
};

#endif
