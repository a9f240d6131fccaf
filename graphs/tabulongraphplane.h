#ifndef TABULONGRAPHPLANE_H
#define TABULONGRAPHPLANE_H

#include <QList>
#include <QStringList>

#include "kvgraphextents.h"
#include "kvoptiontabulon3.h"
#include "kvplane5.h"
#include "tabulongraphbase.h"

class TbnGraphComponent;

// The renderer of every graph drawn on a coordinate plane. At every drawing it
// re-creates one component per data series, pools their extents, puts the axis limits
// and category labels into a working copy of the options, lays out and draws the
// plane, and lets the components draw under and over the axes.
class TabulonGraphPlane : public TabulonGraphBase
{
    Q_OBJECT
public:
    TabulonGraphPlane();
    ~TabulonGraphPlane() override;

    void draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly) override;
    bool containsPoint(KvPoint p) override;
    KvPoint snapToGrid(KvPoint p, int divisions) override;
    KvPoint dataToScreen(KvPoint p) override;
    KvPoint screenToData(QPointF p) override;
    bool usesCategoryAxis() override;

    virtual void prepareExtents(KvGraphExtents *e);
    virtual void finishExtents(KvGraphExtents *e);
    virtual void applyCategoryLabels(KvGraphExtents *e, KvOptionTabulon3 *o, QStringList *labels,
                                     QList<double> *values);

    // Sorts values ascending in place, drops repeats (and values that are not numbers)
    // and returns each remaining value as text.
    static QStringList categoryLabelList(QList<double> &values);

    // A series is drawn when it is neither hidden nor ignored and all the columns its
    // graph type needs are set.
    static bool isDrawable(const KvOptionDataSet &ds);

    // The component that draws a series of the graph type; null for types that draw
    // nothing on a plane.
    virtual TbnGraphComponent *makeComponent(int graphType);

    TbnGraphComponent *component(int dataSet) const;

    bool categoriesOnX = true;
    KvPlane5 plane;
    KvGraphExtents extents;
    KvOptionTabulon3 options;

protected:
    // Places automatic horizontal (type 2) and vertical (type 18) box plots beyond the
    // data along their free axis.
    void placeBoxPlots(KvGraphExtents *e);
    // Hides the free axis when every series is a box plot or link graph.
    void adjustBoxPlotOptions(KvOptionTabulon3 *o);

private:
    void deleteComponents();

    TbnGraphComponent *components[KvOptionTabulon3::DataSetCount] = {};
};

#endif
