#ifndef TABULONGRAPHBASE_H
#define TABULONGRAPHBASE_H

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include "kvpoint.h"

class QPainter;
class TabulonData3;
class TbnRegionMap;

// The base of every graph renderer: the object a graph page makes for the graph type
// of its document and asks to draw. It holds the document (not owned) and draws the
// two decorations every graph shares, the title across the top of the drawing area
// and the legend down its right side. Never shown.
class TabulonGraphBase : public QWidget
{
    Q_OBJECT
public:
    TabulonGraphBase();
    ~TabulonGraphBase() override;

    virtual void setData(TabulonData3 *data);
    virtual void draw(QPainter *painter, QRect rect, TbnRegionMap *regionMap, bool layoutOnly) = 0;
    virtual bool containsPoint(KvPoint p) = 0;
    virtual KvPoint snapToGrid(KvPoint p, int divisions) = 0;
    virtual KvPoint dataToScreen(KvPoint p) = 0;
    // Draws the title at the top of area and moves area's top below it; returns the
    // title's rectangle (one pixel high without a title).
    virtual QRect drawTitle(QPainter *painter, QRect *area);
    // Draws the legend at the right of area and moves area's right edge left of it;
    // returns the legend's rectangle (empty at (0, 0) when the legend is hidden).
    virtual QRect drawLegend(QPainter *painter, QRect *area);
    virtual bool usesCategoryAxis();
    virtual KvPoint screenToData(QPointF p);

    // A copy of font whose size is multiplied by the options' drawing scale.
    static QFont scaledFont(const QFont &font, double scale);

    TabulonData3 *document = nullptr;
};

#endif
