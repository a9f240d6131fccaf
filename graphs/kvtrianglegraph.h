#ifndef KVTRIANGLEGRAPH_H
#define KVTRIANGLEGRAPH_H

#include <QList>

#include "tabulongraphnoplane.h"
#include "tabulonvalue.h"

// The triangular (ternary) graph: every data series with three columns plots each row
// as the point whose shares of the row's sum are its three values, on triangular axes,
// with the series' marker. Every point is a hit region.
class KvTriangleGraph : public TabulonGraphNoPlane
{
    Q_OBJECT
public:
    KvTriangleGraph();
    ~KvTriangleGraph() override;

    void draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly) override;

private:
    QList<TabulonCell> m_scratch; // where the column statistics put their tables
};

#endif
