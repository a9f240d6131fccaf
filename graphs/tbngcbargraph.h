#ifndef TBNGCBARGRAPH_H
#define TBNGCBARGRAPH_H

#include "tbngraphcomponent.h"

class KvOptionTabulon3;
class TabulonColumn3;

// The drawing and extents of one kind of bar graph: each row of the series' column that
// holds a value is one category, drawn as a bar from the value axis. Bars run along x
// (bar graphs) or along y (column graphs); the series of a page stand side by side in
// each category, or on top of each other in the stacked kinds. Fills under the axes,
// outlines and hit regions over them.
class TbnGCBarGraphKind : public TbnGraphComponent
{
    Q_OBJECT
public:
    void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                       KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    // The category of a row as the shared bins hold it: value = upper = the row, its
    // number as text, the given frequency.
    static TabulonValue rowBin(int row, double frequency);

    // Half the width of a category's group of bars: 0.5 (neighbouring groups touch)
    // when the gap is deleted, else the page's width ratio.
    static double halfWidth(const KvOptionTabulon3 &options);

    // The place of this series, from 1, among the bar series with a category in the
    // current drawing; -1 when it has none (it then draws nothing).
    int seriesNumber = -1;
    // The category-axis span of the bar being placed.
    double barStart = 0;
    double barEnd = 0;

protected:
    TbnGCBarGraphKind(bool columns, bool stacked) : columns(columns), stacked(stacked) {}

private:
    // The series' column, or null when the series is ignored, lacks its column or names
    // none of the page's.
    static TabulonColumn3 *seriesColumn(TabulonData3 *document, int dataSet);
    // One drawing pass over the counting rows in row order.
    void drawPass(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                  KvGraphExtents *extents, TbnRegionMap *regionMap, bool fillPass);
    // The data point at a value-axis and a category-axis coordinate.
    void dataPoint(double value, double category, double &x, double &y) const
    {
        x = columns ? category : value;
        y = columns ? value : category;
    }

    const bool columns;
    const bool stacked;
};

// A data series as a bar graph (graph type 1): horizontal bars, categories up the y axis.
class TbnGCBarGraph : public TbnGCBarGraphKind
{
    Q_OBJECT
public:
    TbnGCBarGraph() : TbnGCBarGraphKind(false, false) {}
};

// A data series as a column graph (graph type 10): vertical bars, categories along x.
class TbnGCColumnGraph : public TbnGCBarGraphKind
{
    Q_OBJECT
public:
    TbnGCColumnGraph() : TbnGCBarGraphKind(true, false) {}
};

// A data series as a stacked bar graph (graph type 16): each bar continues the bars of
// the same row of the series before it.
class TbnGCBarGraphStacked : public TbnGCBarGraphKind
{
    Q_OBJECT
public:
    TbnGCBarGraphStacked() : TbnGCBarGraphKind(false, true) {}
};

// A data series as a stacked column graph (graph type 17).
class TbnGCColumnGraphStacked : public TbnGCBarGraphKind
{
    Q_OBJECT
public:
    TbnGCColumnGraphStacked() : TbnGCBarGraphKind(true, true) {}
};

#endif
