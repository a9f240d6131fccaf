#ifndef TBNGCLINEGRAPH_H
#define TBNGCLINEGRAPH_H

#include <QString>
#include <QVector>

#include "kvgraphextents.h"
#include "tbngraphcomponent.h"

class KvOptionDataSet;

// A data series as a line graph (graph type 4): the values of one column in row
// order, row r at x = r + 1 (r + 0.5 under category labels), joined by a line, with a
// marker and a hit square per value, and optionally a dotted overlay that the formula
// language computes: a moving average, the seasonally adjusted values or the values a
// regression on the row number predicts.
class TbnGCLineGraph : public TbnGraphComponent
{
    Q_OBJECT
public:
    TbnGCLineGraph();
    ~TbnGCLineGraph() override;

    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    enum Smoothing { NoSmoothing = 0, MovingAverage = 1, Seasonalised = 2, RegressionLine = 3 };

    // The formula of a series' overlay for the page's column at an index (0..26), which
    // it names by the letter the program gives that column, never by a text the
    // document holds; empty when the series has none or the index names no column.
    // Arguments are separated by the locale's list separator.
    static QString overlayFormula(const KvOptionDataSet &ds, int column);

    // The extents of this series' last computeExtents.
    KvGraphExtents local;
    // The overlay of the last drawing by row (the missing value where a row has none);
    // it starts empty at every drawing.
    QVector<double> overlay;
};

#endif
