#ifndef KVPLANE5_H
#define KVPLANE5_H

#include <QRect>
#include <QRectF>

#include <memory>

#include "kvaxis5.h"
#include "kvoptionplane5.h"
#include "kvpoint.h"

class QPainter;
class QPointF;
class TbnRegionMap;

// The coordinate plane a graph draws on. On every draw the graph calls
// setOptionsAndLayout with its page rectangle, then drawBackgroundAndGrid, its data
// components' first pass, drawAxes and the components' second pass; every data point
// goes through dataToScreen. The plane owns its axes and re-creates an axis when it
// gains or loses category labels.
class KvPlane5
{
public:
    KvPlane5();
    virtual ~KvPlane5();
    KvPlane5(const KvPlane5 &) = delete;
    KvPlane5 &operator=(const KvPlane5 &) = delete;

    // Copies the options in and lays the plane out.
    virtual void setOptionsAndLayout(const QRect &rect, const KvOptionPlane5 &source, QPainter *painter,
                                     TbnRegionMap *regions);
    // Places the axes inside rect and records plane regions 2 (origin) and 15 (data
    // area). Does nothing without a painter. regions may be null.
    virtual void layout(const QRect &rect, QPainter *painter, TbnRegionMap *regions);
    virtual void drawBackgroundAndGrid(QPainter *painter);
    virtual void drawAxes(QPainter *painter, bool alternativeNotation = false, bool noLabels = false);
    virtual void drawGrid(QPainter *painter);
    virtual void fillBackground(QPainter *painter);

    // The screen point of a data point; (Tbn_MISSING_VALUE, Tbn_MISSING_VALUE) before
    // the first layout and for missing or non-finite data.
    KvPoint dataToScreen(const KvPoint &data) const;
    KvPoint dataToScreen(double x, double y) const { return dataToScreen(KvPoint(x, y)); }
    // The data point under a screen point; with polar, (radius, angle) in the plane's
    // angle system.
    KvPoint screenToData(const QPointF &screen, bool polar) const;
    bool containsPoint(double x, double y) const;
    // The screen rectangle of the values containsPoint accepts, where the graphs' marks
    // are drawn; empty before a layout.
    QRectF dataArea() const;
    // Each coordinate rounded to its axis's minor step divided by divisions.
    KvPoint snapToGrid(double x, double y, int divisions) const;
    double xScaleMin() const;
    // Whether the last layout left both scales at least one line of scale numbers long.
    // A page whose titles take all its room squeezes the plot below that: it can show
    // neither its values apart nor numbers that read them.
    bool hasRoomForPlot() const;

    enum AxisKind { NumericAxis = 0, CategoryAxis = 1, NoAxis = 2 };

    KvOptionPlane5 options;
    std::unique_ptr<KvAxis5> axisX;
    std::unique_ptr<KvAxis5> axisY;
    int axisXKind = NoAxis;
    int axisYKind = NoAxis;
    std::unique_ptr<KvAxis5> axisS;
    KvPoint screenOrigin;
    QRect screenRect;
    bool hasCategoryAxis = false;
    // Set by a graph for an outline pass: drawAxes then draws only faint axis lines,
    // and clears it.
    bool faintAxes = false;

    // Polar grids never draw more rays than this, whatever the options hold.
    static constexpr int MaxPolarRays = 72;
    // Nor more grid dots than this in one pass.
    static constexpr int MaxGridDots = 20000;

private:
    void ensureAxis(std::unique_ptr<KvAxis5> &axis, int &kind, const KvOptionAxis &record);
    void drawCircle(QPainter *painter, double r);
    void drawRectangularDots(QPainter *painter);
    void drawPolarGrid(QPainter *painter, bool dots);
    double polarRadius() const;
};

#endif
