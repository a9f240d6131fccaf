#ifndef KVOPTIONDATASET_H
#define KVOPTIONDATASET_H

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include "kvpen.h"

class KvSettings;
class KvSettingsReader;

class QPainter;
class KvOptionTabulon3;

// The kinds of graph a data series can be drawn as. The names stay inside the type
// (write TbnGraphType::pieGraph); values convert to int, as data series store them.
namespace TbnGraphTypes {
enum TbnGraphType {
    barGraph = 1,
    boxWhiskerH = 2,
    pieGraph = 3,
    lineGraph = 4,
    scattergraph = 5,
    dotPlot = 6,
    stemLeafPlot = 7,
    histogram = 8,
    cumFrequency = 9,
    columnGraph = 10,
    freqPolygon = 11,
    residualsGraph = 12,
    triangleGraph = 13,
    backToBackHistogram = 14,
    unimplementedGraph = 15,
    stackedBarGraph = 16,
    stackedColumnGraph = 17,
    boxWhiskerV = 18,
    stackedFreqPolygon = 19,
    stackedHistogram = 20,
    cumHistogram = 21,
    stackedCumHistogram = 22,
    linkGraphH = 23,
    dividedBarGraph = 24,
    linkGraphV = 25
};
} // namespace TbnGraphTypes
using TbnGraphTypes::TbnGraphType;

// Per graph type: columns a data series takes, data series a graph of that type
// accepts, and the edit mode by which the data table maps graph points to cells.
// Unknown types take 1 column, 24 data series and edit mode 0.
int graphTypeColumnCount(int graphType);
int graphTypeDataSetCount(int graphType);
int graphTypeEditMode(int graphType);

// The five colours that points of a pie or divided bar take after the series' own.
extern const QColor accentColors[5];

// The override of pen and brush for one point of a data series.
struct KvPointStyle
{
    KvPen pen;
    QBrush brush;
    int alpha = 255;
    int pointIndex = 0;
};

// The fields of a data series; copying a data series copies every one of them.
struct KvOptionDataSetFields
{
    int graphType = TbnGraphType::stackedHistogram;
    int columns[3] = { -1, -1, -1 };
    int PointType = 3;
    int PointSize = 5;
    bool AutoBrush = true;
    int highlightStyle = 3;
    QColor HighlightLineColor;
    QColor HighlightBrushColor;
    bool autoHighlightColors = true;
    int HighlightSize = 7;
    int Transparency = 150;
    bool ignoreData = false;
    bool hideGraph = false;
    int RegressionModel = 0;
    int SmoothingType = 1;
    bool ShowLine = true;
    bool ShowPoints = true;
    bool FillGaps = true;
    int CycleLen = 4;
    bool ShowLines = true;
    bool ShowResiduals = true;
    // Box plots: centre and thickness across the value axis (the box's own centre
    // and thickness), used when autoBoxPosition is off; when it is on, the plane
    // graph places the box and writes boxPlacedCentre and boxPlacedThickness, which
    // are copied but never stored.
    double boxPosition = 1.0;
    double boxThickness = 1.0;
    bool autoBoxPosition = true;
    double boxPlacedCentre = 1.0;
    double boxPlacedThickness = 1.0;
    KvPen dsPen;
    QBrush dsBrush = QBrush(Qt::black, Qt::SolidPattern);
    QVector<KvPointStyle> pointStyles;
};

// The options of one data series of a graph page.
class KvOptionDataSet : public QObject, public KvOptionDataSetFields
{
    Q_OBJECT
public:
    KvOptionDataSet();
    KvOptionDataSet(const KvOptionDataSet &other);
    virtual KvOptionDataSet &operator=(const KvOptionDataSet &other);

    // Factory values; leaves the pen and brush colours and the point styles alone.
    void setDefaults();

    int columnCount() const;
    bool hasRequiredColumns() const;
    int editMode() const;
    bool hasCategoryAxis(const KvOptionTabulon3 &options) const;

    KvPen pen() const { return dsPen; }
    KvPen dottedPen() const;
    QColor highlightLineColor() const { return HighlightLineColor; }
    KvPen effectivePen() const;
    QBrush effectiveBrush() const;
    QBrush fillBrush() const;
    QBrush shadedFillBrush(double factor) const;
    QColor displayColor() const;
    void applyPen(KvPen &target) const { target = pen(); }
    void applyDottedPen(KvPen &target) const { target = dottedPen(); }
    void applyEffectivePen(KvPen &target) const { target = effectivePen(); }

    KvPen accentPen(int index) const;
    QBrush accentBrush(int index) const;
    int findPointStyle(int index) const;
    KvPen pointPen(int index) const;
    int pointAlpha(int index) const;
    QBrush pointBrush(int index) const;

    void setPen(const KvPen &pen) { dsPen = pen; }
    void setBrush(const QBrush &brush) { dsBrush = brush; }
    void setPointBrush(int index, const QBrush &brush);

    // A copy whose pens and brushes share no data with this one's, for a thread that
    // draws markers beside others (see unsharedPen).
    KvOptionDataSet unshared() const;
    // Safe to call from several threads at once, each with a painter of its own.
    void drawMarker(QPainter *painter, QPointF point, bool highlighted, double scale) const;
    void drawHollowMarker(QPainter *painter, QPointF point, bool highlighted, double scale);

    // Settings group of its own (the page options pass "Tbn - DataSet <i>").
    void writeSettings(const QString &group) const;
    // Into the settings given, written when they are synced.
    void writeSettings(KvSettings &settings, const QString &group) const;
    // From the program's settings, or from the given reader (every group a record and
    // its parts read comes from that one reader).
    void readSettings(const QString &group);
    void readSettings(const KvSettingsReader &settings, const QString &group);
    // Document stream record, version 3.
    void writeStream(QDataStream &out) const;
    void readStream(QDataStream &in);
    // The raw record of older documents; always true.
    bool readLegacy(QDataStream &in);

private:
    void sanitizeColumns();
};

#endif
