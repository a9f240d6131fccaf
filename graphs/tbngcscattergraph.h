#ifndef TBNGCSCATTERGRAPH_H
#define TBNGCSCATTERGRAPH_H

#include <QVector>

#include "kvgraphextents.h"
#include "tabulontwocolumndata.h"
#include "tbngraphcomponent.h"

class KvAxis5;

// A data series as a scatter graph (graph type 5): a marker for every row with a
// number in both its x column (first slot) and its y column (second slot), optionally
// the fitted curve of its regression model, dotted residual lines from the points to
// the curve and a line joining the points in row order. Everything is drawn over the
// axes; every marker has a hit square for the mouse.
class TbnGCScatterGraph : public TbnGraphComponent
{
    Q_OBJECT
public:
    TbnGCScatterGraph();
    ~TbnGCScatterGraph() override;

    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    // The x values at which the fitted curve is sampled on the plane: 200 steps from
    // the lower end of the x scale (0.0001 in place of an end at exactly 0), the last
    // one step short of the upper end. On a logarithmic axis the steps are even along
    // the axis, x = 10^u.
    static QVector<double> curveSamples(const KvPlane5 *plane);
    static constexpr int CurveSamples = 200;

    // The extents of this series' last computeExtents.
    KvGraphExtents local;
    // The fit of the last drawing.
    TabulonTwoColumnData calculator;

private:
    static double logAxisValue(const KvAxis5 &axis, double fraction);
};

#endif
