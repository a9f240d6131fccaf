#ifndef TBNGRAPHCOMPONENT_H
#define TBNGRAPHCOMPONENT_H

#include <QLineF>
#include <QList>
#include <QPen>
#include <QPolygonF>
#include <QVector>
#include <QRectF>
#include <QWidget>

#include "kvpoint.h"
#include "tabulonvalue.h"

struct KvGraphExtents;
class KvPlane5;
class QPainter;
class TabulonData3;
class TbnRegionMap;

// The part of a plane graph that draws one data series. The plane graph makes a fresh
// component for every series at every drawing, asks it for its extents, hands it the
// merged category values, and calls it twice: under the axes (fills) and over them
// (outlines, markers, texts and the hit regions). Never shown.
class TbnGraphComponent : public QWidget
{
    Q_OBJECT
public:
    TbnGraphComponent();
    ~TbnGraphComponent() override;

    virtual void drawUnderAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                               KvGraphExtents *extents, TbnRegionMap *regionMap);
    virtual void drawOverAxes(QPainter *painter, int dataSet, KvPlane5 *plane, TabulonData3 *document,
                              KvGraphExtents *extents, TbnRegionMap *regionMap);
    // Called for every series at every drawing, whatever its flags and columns: the
    // component decides itself what an incomplete or ignored series contributes.
    virtual void computeExtents(int dataSet, TabulonData3 *document, KvGraphExtents *extents);

    // Where a bin's lower edge, middle and upper edge lie on the value axis.
    virtual double binLow(TabulonValue v);
    virtual double binMid(TabulonValue v);
    virtual double binHigh(TabulonValue v);
    virtual double valueLow(TabulonValue v);
    virtual double valueMid(TabulonValue v);
    virtual double valueHigh(TabulonValue v);

    // The screen point of a data point through the plane. False, and nothing to draw
    // or to register, when a coordinate is missing or not a finite number or the plane
    // has not been laid out: such points are skipped, never converted to pixels.
    static bool screenPoint(const KvPlane5 *plane, double x, double y, KvPoint &out);

    // Whether a data point lies within both scales: only then is its marker drawn, never
    // put at an axis where it would read as a value measured there.
    static bool onScale(const KvPlane5 *plane, double x, double y);
    // Whether a value lies within the x scale: a residual's line stands only there, where
    // it reads as belonging to its value.
    static bool onXScale(const KvPlane5 *plane, double x);
    // Every picture the program makes (screen, raster files, SVG, print, copy) shows the
    // same marks: the SVG generator writes no clip, so marks are cut at the data area as
    // shapes, never by the painter's clip. A line or outline is cut at the area widened by
    // half its pen's width, so that a whisker, bar edge or curve lying on the area's edge
    // is drawn whole; a fill is cut at the area itself.

    // The data area widened on every side by half of a pen's width.
    static QRectF cutArea(const KvPlane5 *plane, double penWidth = 0);
    // The width a pen covers: a cosmetic or zero-width pen counts one pixel.
    static double coveredWidth(const QPen &pen);
    // Cuts a screen line to the data area widened by half a pen's width; false when no
    // part of it lies there.
    static bool cutToDataArea(const KvPlane5 *plane, QLineF *line, double penWidth = 0);
    // The runs of a screen polyline that lie within the data area widened by half a pen's
    // width.
    static QVector<QPolygonF> cutToDataArea(const KvPlane5 *plane, const QPolygonF &polyline,
                                            double penWidth = 0);
    // The part of a filled polygon that lies within the data area (its fill there, for
    // either fill rule); empty when none does.
    static QPolygonF fillInDataArea(const KvPlane5 *plane, const QPolygonF &polygon);
    // Draws a polyline or a line with the painter's pen, cut where it leaves the area.
    static void drawPolylineInArea(QPainter *painter, const KvPlane5 *plane, const QPolygonF &polyline);
    static void drawLineInArea(QPainter *painter, const KvPlane5 *plane, const QLineF &line);
    // Draws a closed polygon with the painter's pen and brush: its fill cut at the area,
    // its outline cut as a line is.
    static void drawPolygonInArea(QPainter *painter, const KvPlane5 *plane, const QPolygonF &polygon,
                                  Qt::FillRule rule = Qt::OddEvenFill);

    // Whether a screen rectangle of marks reaches beyond the plane's data area.
    static bool leavesDataArea(const KvPlane5 *plane, const QRectF &bounds);
    // Whether a screen point lies within the plane's data area (half a pixel of slack).
    static bool inDataArea(const KvPlane5 *plane, const QPointF &point);

    // Stacking through the shared bins of the extents.
    void findBin(const TabulonValue &v, KvGraphExtents *extents);
    double currentBinCount(KvGraphExtents *extents) const;
    void addToCurrentBin(double amount, KvGraphExtents *extents);

    QList<double> categoryValues;
    int currentBin = -1;
    // The component's own classes or categories; owned.
    QList<TabulonValue *> componentBins;
};

#endif
