#ifndef TBNPOINTGRAPHPAGE_H
#define TBNPOINTGRAPHPAGE_H

// Pages for the tests of the graphs that draw a marker per row (scatter, line and
// residual graphs): a page with every series off, columns filled from number lists,
// fixed axis ranges, and the drawing as recorded.

#include <QPainter>
#include <QtTest>

#include <cmath>

#include "kvplane5.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"

namespace TbnPointPage {

const QColor seriesColour(20, 90, 160);
const QColor highlightColour(200, 30, 40);

// No value in a cell.
inline double none()
{
    return std::nan("");
}

// A page without title or legend whose every series is off.
inline void clearPage(TabulonData3 &doc)
{
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = TbnGraphType::pieGraph;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
}

// Series i of a type on the columns x (and y), in the test colours, with a circle
// marker of size 5 and nothing optional switched on.
inline KvOptionDataSet &setSeries(TabulonData3 &doc, int i, int type, int x, int y = -1)
{
    KvOptionDataSet &ds = doc.options.dataSets[i];
    ds.graphType = type;
    ds.columns[0] = x;
    ds.columns[1] = y;
    ds.AutoBrush = true;
    ds.dsPen.setColor(seriesColour);
    ds.dsPen.setStyle(Qt::SolidLine);
    ds.HighlightLineColor = highlightColour;
    ds.highlightStyle = 3;
    ds.PointType = 3;
    ds.PointSize = 5;
    ds.ShowLine = false;
    ds.ShowResiduals = false;
    ds.ShowPoints = true;
    ds.SmoothingType = 0;
    ds.RegressionModel = 0;
    ds.hideGraph = false;
    ds.ignoreData = false;
    return ds;
}

// Numbers into rows 0.. of a column, each counted once; NaN leaves the row empty.
inline void setValues(TabulonData3 &doc, int column, const QList<double> &values)
{
    TabulonColumn3 &c = doc.columns[column];
    for (int row = 0; row < values.size(); ++row) {
        if (std::isnan(values.at(row)))
            continue;
        c.setValue(row, values.at(row));
        c.setFrequency(row, 1);
    }
    c.invalidateStatistics();
}

inline void setKind(TabulonData3 &doc, int column, int row, int kind)
{
    doc.columns[column].setKind(row, kind);
    doc.columns[column].invalidateStatistics();
}

// An axis that shows exactly min..max: no automatic ends, no room for arrows, no
// break, not pulled to zero.
inline void fixAxis(KvOptionAxis &axis, double min, double max, bool log = false)
{
    axis.AutoMin = false;
    axis.AutoMax = false;
    axis.Min = QString::number(min);
    axis.Max = QString::number(max);
    axis.ExpandScaleForArrows = false;
    axis.AllowBreakScale = false;
    axis.expandAwayFromZeroOnly = false;
    axis.restrictGraphToGrid = false;
    axis.LogScale = log;
}

inline void fixAxes(TabulonData3 &doc, double xMin, double xMax, double yMin, double yMax)
{
    fixAxis(doc.options.plane.xAxis, xMin, xMax);
    fixAxis(doc.options.plane.yAxis, yMin, yMax);
}

inline void draw(TabulonGraphPlane &g, TabulonData3 &doc, TbnRecordingDevice &dev, TbnRegionMap &map)
{
    QPainter p(&dev);
    g.setData(&doc);
    g.draw(&p, QRect(0, 0, dev.size().width(), dev.size().height()), &map, false);
}

inline bool sameColour(const QColor &a, const QColor &b)
{
    return a.rgb() == b.rgb();
}

// Items of a kind drawn with a pen of the colour (and, when given, the style).
inline QVector<TbnRecordedItem> drawnWith(const TbnRecordingDevice &dev, TbnRecordedItem::Kind kind,
                                          const QColor &colour, int style = -1)
{
    QVector<TbnRecordedItem> out;
    for (const TbnRecordedItem &item : dev.items())
        if (item.kind == kind && sameColour(item.pen.color(), colour)
            && (style < 0 || item.pen.style() == Qt::PenStyle(style)))
            out.append(item);
    return out;
}

// The markers of the test series (circles), with either of its colours.
inline QVector<TbnRecordedItem> markers(const TbnRecordingDevice &dev)
{
    QVector<TbnRecordedItem> out = drawnWith(dev, TbnRecordedItem::Ellipse, seriesColour);
    out += drawnWith(dev, TbnRecordedItem::Ellipse, highlightColour);
    return out;
}

inline QPointF dataOf(const TabulonGraphPlane &g, const QPointF &screen)
{
    return g.plane.screenToData(screen, false).toPointF();
}

inline QList<int> regionRows(const TbnRegionMap &map)
{
    QList<int> rows;
    for (const TbnRegionRec &r : map.regions)
        rows.append(r.point);
    return rows;
}

// The region's square is centred on the screen point of (x, y), give or take the
// pixel its corner was truncated by.
inline bool centredOn(const TabulonGraphPlane &g, const TbnRegionRec &r, double x, double y)
{
    const KvPoint s = g.plane.dataToScreen(x, y);
    return std::fabs(r.bounds.center().x() - s.x) <= 1.0 && std::fabs(r.bounds.center().y() - s.y) <= 1.0;
}

inline bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace TbnPointPage

#endif
