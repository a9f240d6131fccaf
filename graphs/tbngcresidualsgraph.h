#ifndef TBNGCRESIDUALSGRAPH_H
#define TBNGCRESIDUALSGRAPH_H

#include <QString>

#include "kvgraphextents.h"
#include "tabuloncolumn3.h"
#include "tbngraphcomponent.h"

class KvOptionDataSet;

// A data series as a residual graph (graph type 12): for every row of its x column
// (first slot) the residual of the regression of its y column (second slot) on x,
// the observed y less the fitted value, plotted against x with a marker and a hit
// square, and optionally a stem from the zero line to each point. The residuals are
// evaluated once per drawing, when the extents are computed, and kept for the drawing
// pass.
class TbnGCResidualsGraph : public TbnGraphComponent
{
    Q_OBJECT
public:
    TbnGCResidualsGraph();
    ~TbnGCResidualsGraph() override;

    void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                      KvGraphExtents *extents, TbnRegionMap *regionMap) override;
    void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents) override;

    // The formula of the residuals for the page's columns at two indexes (0..26), named
    // by the letters the program gives them, never by texts the document holds; its
    // arguments separated by the locale's list separator. Empty when an index names no
    // column.
    static QString residualFormula(const KvOptionDataSet &ds, int xColumn, int yColumn);

    int residualYColumn = -1;
    int residualXColumn = -1;
    // The residual of each row, by row; refilled by every computeExtents.
    TabulonColumn3 residuals;
    // The extents of this series' last computeExtents.
    KvGraphExtents local;
};

#endif
