#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

#include "kvarrowmark1.h"
#include "kvgraphextents.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbngcboxplot.h"
#include "tbngcdotplot.h"
#include "tbngclinkgraph.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbngraphtestdata.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

namespace {

const QColor seriesColour(200, 20, 30);
const QColor secondColour(20, 30, 200);
const QColor highlightColour(0, 147, 0);

// A page whose every series is off, without title or legend; series 0 and 1 get
// distinct pens, circles as markers and the statistics options at their defaults.
void clearPage(TabulonData3 &doc)
{
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    doc.options.BoxPlot_StatType = 0;
    doc.options.BoxPlot_ShowOutliers = true;
    doc.options.BoxPlot_DifferentiateOutliers = true;
    doc.options.BoxPlot_ShowConfidenceIntervalNZ = false;
    doc.options.LinkGraph_AddArrow = false;
    doc.options.drawScale = 1.0;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = TbnGraphType::pieGraph;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        ds.AutoBrush = true;
        ds.PointType = 3;
        ds.PointSize = 5;
        ds.highlightStyle = 3;
        ds.hideGraph = ds.ignoreData = false;
        ds.autoBoxPosition = true;
        ds.dsPen = KvPen(i == 1 ? secondColour : seriesColour);
        ds.HighlightLineColor = highlightColour;
    }
}

void setSeries(TabulonData3 &doc, int i, int type, int column, int second = -1)
{
    KvOptionDataSet &ds = doc.options.dataSets[i];
    ds.graphType = type;
    ds.columns[0] = column;
    ds.columns[1] = second;
}

// Every other series takes the type too (without columns), as a page whose series are
// all box plots or link graphs.
void sameTypeEverywhere(TabulonData3 &doc, int type)
{
    for (KvOptionDataSet &ds : doc.options.dataSets)
        ds.graphType = type;
}

void setValues(TabulonData3 &doc, int column, const QList<double> &values)
{
    for (int row = 0; row < values.size(); ++row)
        doc.columns[column].setText(row, QString::number(values.at(row), 'g', 12));
    doc.columns[column].invalidateStatistics();
}

void draw(TabulonGraphPlane &g, TabulonData3 &doc, TbnRecordingDevice &dev, TbnRegionMap &map)
{
    QPainter p(&dev);
    g.setData(&doc);
    g.draw(&p, QRect(0, 0, dev.size().width(), dev.size().height()), &map, false);
}

bool near(double a, double b, double tolerance = 1e-6)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

KvPoint toData(const TabulonGraphPlane &g, QPointF p)
{
    return g.plane.screenToData(p, false);
}

// A drawn marker: where it sits in data units and how it was coloured.
struct Marker
{
    double x = 0, y = 0;
    QColor pen, brush;
    bool hollow() const { return brush.rgb() == QColor(Qt::white).rgb(); }
};

QVector<Marker> markersOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g)
{
    QVector<Marker> out;
    for (const TbnRecordedItem &item : dev.items(TbnRecordedItem::Ellipse)) {
        if (item.brush.style() == Qt::NoBrush) // the plane's origin mark
            continue;
        const KvPoint d = toData(g, item.mappedRect().center());
        out.append({ d.x, d.y, item.pen.color(), item.brush.color() });
    }
    return out;
}

// The lines drawn in a colour, in data units.
struct DataLine
{
    KvPoint a, b;
    double width = 0;
};

QVector<DataLine> linesOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const QColor &colour)
{
    QVector<DataLine> out;
    for (const TbnRecordedItem &item : dev.items(TbnRecordedItem::Line)) {
        if (item.pen.color().rgb() != colour.rgb())
            continue;
        const QLineF l = item.mappedLine();
        out.append({ toData(g, l.p1()), toData(g, l.p2()), item.pen.widthF() });
    }
    return out;
}

// Whether a line joins the two data points (in either direction).
bool hasLine(const QVector<DataLine> &lines, KvPoint a, KvPoint b, double tolerance = 0.02)
{
    const auto same = [&](KvPoint p, KvPoint q) {
        return std::fabs(p.x - q.x) <= tolerance * std::max(1.0, std::fabs(q.x))
            && std::fabs(p.y - q.y) <= tolerance * std::max(1.0, std::fabs(q.y));
    };
    for (const DataLine &l : lines)
        if ((same(l.a, a) && same(l.b, b)) || (same(l.a, b) && same(l.b, a)))
            return true;
    return false;
}

QString describe(const QVector<DataLine> &lines)
{
    QStringList s;
    for (const DataLine &l : lines)
        s << QStringLiteral("(%1,%2)-(%3,%4)").arg(l.a.x).arg(l.a.y).arg(l.b.x).arg(l.b.y);
    return s.join(QLatin1Char(' '));
}

// The corners of the one box drawn in the series' pen.
QPolygonF boxOf(const TbnRecordingDevice &dev)
{
    QPolygonF box;
    for (const TbnRecordedItem &item : dev.items(TbnRecordedItem::Polygon))
        if (item.pen.color().rgb() == seriesColour.rgb())
            box = item.mappedPoints();
    return box;
}

QList<double> sortedXs(const QVector<Marker> &markers, bool hollow)
{
    QList<double> out;
    for (const Marker &m : markers)
        if (m.hollow() == hollow)
            out.append(std::round(m.x * 1000) / 1000);
    std::sort(out.begin(), out.end());
    return out;
}

QDataStream &prepare(QDataStream &s)
{
    s.setVersion(QDataStream::Qt_4_6);
    return s;
}

QImage renderImage(TabulonWidget &page)
{
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    page.render(&p, image.rect());
    return image;
}

QMouseEvent press(QPointF pos)
{
    return QMouseEvent(QEvent::MouseButtonPress, pos, pos, pos, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

// A dot plot of A holding 2 (row 0, of the given frequency) and 3 (row 1, once).
void stackOfTwoThenAThree(TabulonData3 &doc, double frequency)
{
    clearPage(doc);
    setValues(doc, 0, { 2, 3 });
    TabulonValue v = doc.columns[0].valueForRow(0);
    v.frequency = frequency;
    doc.columns[0].setCellValue(0, v);
    setSeries(doc, 0, TbnGraphType::dotPlot, 0);
}

// Tall stacks of large frequencies: A holds r % 50 for rows 0 .. rows - 1, B (of
// frequency type) the frequency 10000 of A's value in every row; series 0 is a dot
// plot of B.
void fillTallStacks(TabulonData3 &doc, int rows)
{
    TabulonColumn3 &b = doc.columns[1];
    b.setUserType(TbnColumnFrequency);
    for (int row = 0; row < rows; ++row) {
        const QString value = QString::number(row % 50);
        doc.columns[0].setText(row, value);
        b.setValueFromText(row, value);
        b.setFrequencyFromText(row, QStringLiteral("10000"));
    }
    doc.fixColumnTypes();
    doc.columns[0].invalidateStatistics();
    b.invalidateStatistics();
    setSeries(doc, 0, TbnGraphType::dotPlot, 1);
}

} // namespace

class TestBoxDotLink : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }

    void factoryMakesTheComponents();
    void arrowMarkPenAndFill();

    void outlierClassification_data();
    void outlierClassification();
    void boxCapsCentreLineAndInterval();
    void boxOfRelativeFrequencies();
    void meanAndSDBoxWithWhiskersInside();
    void damagedStatisticTypeDrawsQuartiles();
    void emptyAndMaskedColumnWithInterval();
    void highlightedOutlierDrawnTwice();
    void automaticAndFixedPlacement();
    void hiddenKeepsItsPlaceIgnoredAddsNothing();
    void verticalBoxMirrors();

    void dotStacksInRowThenSeriesOrder();
    void dotMaskedHighlightedAndFractional();
    void dotHugeFrequencyIsCapped();
    void dotRegionsKeepFractionalPixels();
    void dotMarkersAPixelApartAreAllDrawn();
    void dotRunsAreMeasuredInDevicePixels_data();
    void dotRunsAreMeasuredInDevicePixels();
    void dotTallStacksDrawWhatCanBeSeen_data();
    void dotTallStacksDrawWhatCanBeSeen();
    void dotClickOnTallStackFindsItsRow();

    void linkLinesArrowsAndLevels_data();
    void linkLinesArrowsAndLevels();
    void linkHighlightedMaskedAndIncompleteRows();
    void linkExtentsSpanBothColumns();

    void pageRoundTripAndRegionColours_data();
    void pageRoundTripAndRegionColours();
};

void TestBoxDotLink::factoryMakesTheComponents()
{
    TabulonGraphPlane g;
    const struct
    {
        int type;
        const char *className;
    } expected[] = {
        { TbnGraphType::boxWhiskerH, "TbnGCBoxPlotH" },    { TbnGraphType::boxWhiskerV, "TbnGCBoxPlotV" },
        { TbnGraphType::dotPlot, "TbnGCDotPlot" },         { TbnGraphType::linkGraphH, "TbnGCLinkGraph" },
        { TbnGraphType::linkGraphV, "TbnGCLinkVGraph" },
    };
    for (const auto &e : expected) {
        QScopedPointer<TbnGraphComponent> c(g.makeComponent(e.type));
        QVERIFY(c);
        QCOMPARE(c->metaObject()->className(), e.className);
    }
}

void TestBoxDotLink::arrowMarkPenAndFill()
{
    KvArrowMark1 mark;
    KvPen pen(QColor(10, 200, 30, 40));
    pen.setWidthPoints(3.0);
    mark.setPenAndFill(pen);
    QCOMPARE(mark.pen, pen);
    QCOMPARE(mark.brush.style(), Qt::SolidPattern);
    QCOMPARE(mark.brush.color(), QColor(10, 200, 30, 255));
}

// Eleven values: with the quartiles of each half (the median left out), Q1 is the third
// value and Q3 the ninth. Here Q1 = 10 and Q3 = 20, so IQR = 10, the inner fences lie
// at -5 and 35 and the outer fences at -20 and 50.
void TestBoxDotLink::outlierClassification_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("showOutliers");
    QTest::addColumn<bool>("differentiate");
    QTest::addColumn<double>("lowWhisker");
    QTest::addColumn<double>("highWhisker");
    QTest::addColumn<QList<double>>("filled");
    QTest::addColumn<QList<double>>("hollow");

    QTest::newRow("at the inner fences") << -5.0 << 35.0 << true << true << -5.0 << 35.0 << QList<double>()
                                          << QList<double>();
    QTest::newRow("at the outer fences") << -20.0 << 50.0 << true << true << 8.0 << 22.0
                                          << QList<double>{ -20, 50 } << QList<double>();
    QTest::newRow("beyond the outer fences") << -21.0 << 51.0 << true << true << 8.0 << 22.0 << QList<double>()
                                              << QList<double>{ -21, 51 };
    QTest::newRow("mild and extreme") << -21.0 << 40.0 << true << true << 8.0 << 22.0 << QList<double>{ 40 }
                                       << QList<double>{ -21 };
    QTest::newRow("differentiate off") << -21.0 << 51.0 << true << false << 8.0 << 22.0
                                        << QList<double>{ -21, 51 } << QList<double>();
    QTest::newRow("outliers off") << -21.0 << 51.0 << false << true << -21.0 << 51.0 << QList<double>()
                                   << QList<double>();
}

void TestBoxDotLink::outlierClassification()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, showOutliers);
    QFETCH(bool, differentiate);
    QFETCH(double, lowWhisker);
    QFETCH(double, highWhisker);
    QFETCH(QList<double>, filled);
    QFETCH(QList<double>, hollow);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 14, low, 10, 8, 12, 15, 16, 18, 20, 22, high });
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    doc.options.BoxPlot_ShowOutliers = showOutliers;
    doc.options.BoxPlot_DifferentiateOutliers = differentiate;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    const QVector<Marker> markers = markersOf(dev, g);
    for (const Marker &m : markers) {
        QVERIFY(near(m.y, 0.5, 0.02));
        QCOMPARE(m.pen.rgb(), seriesColour.rgb());
    }
    QCOMPARE(sortedXs(markers, false), filled);
    QCOMPARE(sortedXs(markers, true), hollow);

    // Caps at the whisker ends across the middle half of the box, whiskers from them
    // to the box.
    const QVector<DataLine> lines = linesOf(dev, g, seriesColour);
    QVERIFY2(hasLine(lines, { lowWhisker, 0.3 }, { lowWhisker, 0.7 }), qPrintable(describe(lines)));
    QVERIFY2(hasLine(lines, { highWhisker, 0.3 }, { highWhisker, 0.7 }), qPrintable(describe(lines)));
    QVERIFY2(hasLine(lines, { lowWhisker, 0.5 }, { 10, 0.5 }), qPrintable(describe(lines)));
    QVERIFY2(hasLine(lines, { highWhisker, 0.5 }, { 20, 0.5 }), qPrintable(describe(lines)));

    // One square per row, 2 x PointSize wide on whole-pixel corners.
    QCOMPARE(map.regions.size(), 11);
    for (int r = 0; r < 11; ++r) {
        const TbnRegionRec &rec = map.regions[r];
        QCOMPARE(rec.point, r);
        QCOMPARE(rec.dataSet, 0);
        QCOMPARE(rec.radius, -1);
        QCOMPARE(rec.bounds.width(), 10.0);
        QCOMPARE(rec.bounds.left(), std::trunc(rec.bounds.left()));
    }
}

void TestBoxDotLink::boxCapsCentreLineAndInterval()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 14, -5, 10, 8, 12, 15, 16, 18, 20, 22, 35 });
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    doc.options.BoxPlot_ShowConfidenceIntervalNZ = true;
    doc.options.dataSets[0].dsPen.setWidthPoints(1.5);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    // The box from Q1 to Q3 across the placed thickness 0.8 about 0.5, in the fill.
    QVector<TbnRecordedItem> boxes;
    for (const TbnRecordedItem &item : dev.items(TbnRecordedItem::Polygon))
        if (item.pen.color().rgb() == seriesColour.rgb())
            boxes.append(item);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].brush.color(), QColor(seriesColour.red(), seriesColour.green(), seriesColour.blue(), 150));
    const QPolygonF box = boxes[0].mappedPoints();
    const KvPoint c0 = toData(g, box[0]);
    const KvPoint c2 = toData(g, box[2]);
    QVERIFY(near(c0.x, 10, 1e-3) && near(c0.y, 0.1, 1e-2));
    QVERIFY(near(c2.x, 20, 1e-3) && near(c2.y, 0.9, 1e-2));

    const QVector<DataLine> lines = linesOf(dev, g, seriesColour);
    QVERIFY2(hasLine(lines, { 15, 0.1 }, { 15, 0.9 }), qPrintable(describe(lines))); // the median line
    // The interval median +- 1.5 IQR / sqrt(n) = 15 +- 15 / sqrt(11), in a pen twice as wide.
    const double half = 15 / std::sqrt(11.0);
    int intervals = 0;
    for (const DataLine &l : lines) {
        const bool interval = near(l.a.y, 0.5, 0.02) && near(l.b.y, 0.5, 0.02)
            && near(std::min(l.a.x, l.b.x), 15 - half, 1e-2) && near(std::max(l.a.x, l.b.x), 15 + half, 1e-2);
        intervals += interval;
        // 1.5 points at 96 dpi are 2 pixels; the interval's pen is twice as wide.
        QCOMPARE(l.width, interval ? 4.0 : 2.0);
    }
    QVERIFY2(intervals == 1, qPrintable(describe(lines)));
}

void TestBoxDotLink::boxOfRelativeFrequencies()
{
    // 1, 2, 3 in A with the relative frequencies 0.125, 0.375 and 0.5 in B: the running
    // shares 0.125, 0.5, 1 reach a quarter among the 2s, three quarters among the 3s and
    // a half exactly at the end of the 2s: the box runs from 2 to 3, the median line
    // stands at (2 + 3) / 2 = 2.5.
    TabulonData3 doc;
    clearPage(doc);
    TbnGraphTest::setValueFrequencies(doc, 0, { 1, 2, 3 }, { "0.125", "0.375", "0.5" });
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    const QPolygonF box = boxOf(dev);
    QCOMPARE(box.size(), 4);
    QVERIFY(near(toData(g, box[0]).x, 2, 1e-3));
    QVERIFY(near(toData(g, box[2]).x, 3, 1e-3));
    const QVector<DataLine> lines = linesOf(dev, g, seriesColour);
    QVERIFY2(hasLine(lines, { 2.5, 0.1 }, { 2.5, 0.9 }), qPrintable(describe(lines)));
}

void TestBoxDotLink::meanAndSDBoxWithWhiskersInside()
{
    // Nine tens and 110: mean 20, population SD sqrt((9 x 100 + 8100) / 10) = 30, so the
    // box runs from -10 to 50. Q1 = Q3 = 10: both fences lie at 10, both whiskers end
    // there, inside the box, and 110 lies beyond the outer fence.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 10, 10, 10, 10, 10, 10, 10, 10, 10, 110 });
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    doc.options.BoxPlot_StatType = 1;
    doc.options.BoxPlot_ShowConfidenceIntervalNZ = true;
    // The box reaches below the data: the axis starts lower so that nothing is clipped.
    doc.options.plane.xAxis.AutoMin = false;
    doc.options.plane.xAxis.Min = QStringLiteral("-20");

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    const QPolygonF box = boxOf(dev);
    QVERIFY(near(toData(g, box[0]).x, -10, 1e-3));
    QVERIFY(near(toData(g, box[2]).x, 50, 1e-3));
    const QVector<DataLine> lines = linesOf(dev, g, seriesColour);
    QVERIFY2(hasLine(lines, { 20, 0.1 }, { 20, 0.9 }), qPrintable(describe(lines)));
    QVERIFY2(hasLine(lines, { 10, 0.5 }, { -10, 0.5 }), qPrintable(describe(lines)));
    QVERIFY2(hasLine(lines, { 10, 0.5 }, { 50, 0.5 }), qPrintable(describe(lines)));
    // Five lines: two caps, the mean line, two whiskers; no interval for this statistic.
    QCOMPARE(lines.size(), 5);
    const QVector<Marker> markers = markersOf(dev, g);
    QCOMPARE(sortedXs(markers, true), QList<double>{ 110 });
    QCOMPARE(sortedXs(markers, false), QList<double>());
}

void TestBoxDotLink::damagedStatisticTypeDrawsQuartiles()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 10, 10, 10, 10, 10, 10, 10, 10, 10, 110 });
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    for (int type : { 2, -1, 77 }) {
        doc.options.BoxPlot_StatType = type;
        TabulonGraphPlane g;
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        draw(g, doc, dev, map);
        // Q1 = median = Q3 = 10: a box of no width at 10.
        const QPolygonF box = boxOf(dev);
        QVERIFY(near(toData(g, box[0]).x, 10, 1e-3));
        QVERIFY(near(toData(g, box[2]).x, 10, 1e-3));
    }
}

void TestBoxDotLink::emptyAndMaskedColumnWithInterval()
{
    // Every row masked: n = 0 and every statistic 0. The interval collapses onto the
    // median, and the masked rows can still be grabbed.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 3, 4, 5 });
    for (int r = 0; r < 3; ++r)
        doc.columns[0].setKind(r, TbnCellMasked);
    doc.columns[0].invalidateStatistics();
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    doc.options.BoxPlot_ShowConfidenceIntervalNZ = true;
    // A scale that holds the masked values: off it nothing can be grabbed.
    KvOptionAxis &x = doc.options.plane.xAxis;
    x.AutoMax = false;
    x.Max = QStringLiteral("10");

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(doc.columns[0].n, 0);
    const QVector<DataLine> lines = linesOf(dev, g, seriesColour);
    QCOMPARE(lines.size(), 6);
    const DataLine &interval = lines.last();
    QVERIFY(near(interval.a.x, 0, 1e-6) && near(interval.b.x, 0, 1e-6));
    QVERIFY(interval.width > lines.first().width);
    QCOMPARE(markersOf(dev, g).size(), 0);
    QCOMPARE(map.regions.size(), 3);

    // An empty column registers nothing and still draws its degenerate box.
    TabulonData3 empty;
    clearPage(empty);
    setSeries(empty, 0, TbnGraphType::boxWhiskerH, 0);
    TbnRecordingDevice dev2(QSize(600, 400));
    TbnRegionMap map2;
    TabulonGraphPlane g2;
    draw(g2, empty, dev2, map2);
    QCOMPARE(map2.regions.size(), 0);
    QCOMPARE(linesOf(dev2, g2, seriesColour).size(), 5);
}

void TestBoxDotLink::highlightedOutlierDrawnTwice()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 14, -21, 10, 8, 12, 15, 16, 18, 20, 22, 40 });
    doc.columns[0].setKind(1, TbnCellHighlighted);  // extreme, -21
    doc.columns[0].setKind(10, TbnCellHighlighted); // mild, 40
    doc.columns[0].setKind(5, TbnCellHighlighted);  // inside the box, 15
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    const QVector<Marker> markers = markersOf(dev, g);
    QStringList order;
    for (const Marker &m : markers)
        order << QStringLiteral("%1 %2 %3")
                     .arg(std::round(m.x))
                     .arg(m.hollow() ? "hollow" : "filled")
                     .arg(m.pen.rgb() == highlightColour.rgb() ? "highlighted" : "normal");
    // The outliers in the normal style first, then the highlighted rows over them.
    QCOMPARE(order, QStringList({ "-21 hollow normal", "40 filled normal", "-21 hollow highlighted",
                                  "15 filled highlighted", "40 filled highlighted" }));
}

void TestBoxDotLink::automaticAndFixedPlacement()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3 });
    setValues(doc, 1, { 4, 5, 6 });
    setValues(doc, 2, { 7, 8, 9 });
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    setSeries(doc, 1, TbnGraphType::boxWhiskerH, 1);
    setSeries(doc, 2, TbnGraphType::boxWhiskerH, 2);
    sameTypeEverywhere(doc, TbnGraphType::boxWhiskerH);
    doc.options.dataSets[2].autoBoxPosition = false;
    doc.options.dataSets[2].boxPosition = 6;
    doc.options.dataSets[2].boxThickness = 2;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // The fixed box asks for room up to 8; the automatic ones start a slot beyond it:
    // step floor(8 / 10) + 1 = 1, first top (8 + 2) x 1 = 10.
    QCOMPARE(g.extents.xMin, 1.0);
    QCOMPARE(g.extents.xMax, 9.0);
    QCOMPARE(doc.options.dataSets[0].boxPlacedCentre, 9.5);
    QCOMPARE(doc.options.dataSets[1].boxPlacedCentre, 10.5);
    QCOMPARE(g.extents.yMax, 11.0);

    const QVector<TbnRecordedItem> boxes = dev.items(TbnRecordedItem::Polygon);
    QCOMPARE(boxes.size(), 3);
    const double expected[3][2] = { { 9.1, 9.9 }, { 10.1, 10.9 }, { 5, 7 } };
    for (int i = 0; i < 3; ++i) {
        const QPolygonF box = boxes[i].mappedPoints();
        QVERIFY(near(toData(g, box[0]).y, expected[i][0], 2e-2));
        QVERIFY(near(toData(g, box[1]).y, expected[i][1], 2e-2));
    }
    // All box plots: the position axis shows no line, ticks or scale.
    QVERIFY(!g.options.plane.yAxis.ShowAxis);
    QVERIFY(!g.options.plane.yAxis.ShowScale);
}

void TestBoxDotLink::hiddenKeepsItsPlaceIgnoredAddsNothing()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 100, 200 });
    setValues(doc, 1, { 1, 2, 3 });
    setValues(doc, 2, { -50, 500 });
    setSeries(doc, 0, TbnGraphType::boxWhiskerH, 0);
    setSeries(doc, 1, TbnGraphType::boxWhiskerH, 1);
    setSeries(doc, 2, TbnGraphType::boxWhiskerH, 2);
    doc.options.dataSets[0].hideGraph = true;
    doc.options.dataSets[2].ignoreData = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // The hidden series keeps its range and its slot; the ignored one adds neither.
    QCOMPARE(g.extents.xMin, 1.0);
    QCOMPARE(g.extents.xMax, 200.0);
    QCOMPARE(doc.options.dataSets[0].boxPlacedCentre, 0.5);
    QCOMPARE(doc.options.dataSets[1].boxPlacedCentre, 1.5);
    QCOMPARE(g.extents.yMax, 2.0);
    // Only the visible series draws and registers.
    QCOMPARE(dev.items(TbnRecordedItem::Polygon).size(), 1);
    QCOMPARE(map.regions.size(), 3);
    for (const TbnRegionRec &r : map.regions)
        QCOMPARE(r.dataSet, 1);
}

void TestBoxDotLink::verticalBoxMirrors()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 14, -21, 10, 8, 12, 15, 16, 18, 20, 22, 40 });
    sameTypeEverywhere(doc, TbnGraphType::boxWhiskerV);
    setSeries(doc, 0, TbnGraphType::boxWhiskerV, 0);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(g.extents.yMin, -21.0);
    QCOMPARE(g.extents.yMax, 40.0);
    QCOMPARE(g.extents.xMax, 1.0);
    const QVector<DataLine> lines = linesOf(dev, g, seriesColour);
    QVERIFY2(hasLine(lines, { 0.3, 8 }, { 0.7, 8 }), qPrintable(describe(lines)));
    QVERIFY2(hasLine(lines, { 0.1, 15 }, { 0.9, 15 }), qPrintable(describe(lines)));
    QVERIFY2(hasLine(lines, { 0.5, 22 }, { 0.5, 20 }), qPrintable(describe(lines)));
    const QVector<Marker> markers = markersOf(dev, g);
    QCOMPARE(markers.size(), 2);
    for (const Marker &m : markers)
        QVERIFY(near(m.x, 0.5, 0.02));
    QVERIFY(!g.options.plane.xAxis.ShowAxis);
    QCOMPARE(map.regions.size(), 11);
}

void TestBoxDotLink::dotStacksInRowThenSeriesOrder()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 3, 5, 3, 3 });
    setValues(doc, 1, { 5, 3 });
    setSeries(doc, 0, TbnGraphType::dotPlot, 0);
    setSeries(doc, 1, TbnGraphType::dotPlot, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(g.extents.xMin, 3.0);
    QCOMPARE(g.extents.xMax, 5.0);
    QCOMPARE(g.extents.yMin, 0.0);
    QCOMPARE(g.extents.yMax, 4.0);

    const QVector<Marker> markers = markersOf(dev, g);
    const double expected[6][2] = { { 3, 1 }, { 5, 1 }, { 3, 2 }, { 3, 3 }, { 5, 2 }, { 3, 4 } };
    QCOMPARE(markers.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(near(markers[i].x, expected[i][0], 1e-2) && near(markers[i].y, expected[i][1], 1e-2),
                 qPrintable(QStringLiteral("marker %1 at (%2, %3)").arg(i).arg(markers[i].x).arg(markers[i].y)));
        QCOMPARE(markers[i].pen.rgb(), (i < 4 ? seriesColour : secondColour).rgb());
    }
    const int rows[6] = { 0, 1, 2, 3, 0, 1 };
    QCOMPARE(map.regions.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(map.regions[i].point, rows[i]);
        QCOMPARE(map.regions[i].dataSet, i < 4 ? 0 : 1);
    }
    // After the drawing each bin holds what was drawn at its value.
    QCOMPARE(g.extents.binCountAt(3), 4.0);
    QCOMPARE(g.extents.binCountAt(5), 2.0);
}

void TestBoxDotLink::dotMaskedHighlightedAndFractional()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 2, 2, 7 });
    doc.columns[0].setKind(0, TbnCellMasked);
    doc.columns[0].setKind(1, TbnCellHighlighted);
    TabulonValue v = doc.columns[0].valueForRow(2);
    v.frequency = 2.5;
    doc.columns[0].setCellValue(2, v);
    setValues(doc, 1, { 7 });
    setSeries(doc, 0, TbnGraphType::dotPlot, 0);
    setSeries(doc, 1, TbnGraphType::dotPlot, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // The masked 2 neither counts nor draws; 2.5 draws two markers, raises its stack by
    // 2.5, and the second series' 7 sits at 3.5.
    QCOMPARE(g.extents.yMax, 3.5);
    const QVector<Marker> markers = markersOf(dev, g);
    QCOMPARE(markers.size(), 4);
    QVERIFY(near(markers[0].x, 2, 1e-2) && near(markers[0].y, 1, 1e-2));
    QCOMPARE(markers[0].pen.rgb(), highlightColour.rgb());
    QVERIFY(near(markers[1].y, 1, 1e-2) && near(markers[2].y, 2, 1e-2));
    QVERIFY(near(markers[3].x, 7, 1e-2) && near(markers[3].y, 3.5, 1e-2));
    QCOMPARE(markers[3].pen.rgb(), secondColour.rgb());
    QCOMPARE(map.regions.size(), 4);
    QCOMPARE(map.regions[0].point, 1);
}

void TestBoxDotLink::dotHugeFrequencyIsCapped()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1 });
    TabulonValue v = doc.columns[0].valueForRow(0);
    v.frequency = 1e12;
    doc.columns[0].setCellValue(0, v);
    setValues(doc, 1, { 1 });
    setSeries(doc, 0, TbnGraphType::dotPlot, 0);
    setSeries(doc, 1, TbnGraphType::dotPlot, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // The stack reaches 1e12 + 1, so the first series' 10000 markers all lie within a
    // pixel: the topmost of them is drawn, with its region.
    int first = 0;
    for (const TbnRegionRec &r : map.regions)
        first += r.dataSet == 0;
    QCOMPARE(first, 1);
    QCOMPARE(map.regions.size(), 2);
    QCOMPARE(map.regions[0].point, 0);
    QVERIFY(near(map.regions[0].bounds.center().y(), g.plane.dataToScreen(1, 10000).y, 1e-9));
    QCOMPARE(map.regions[1].dataSet, 1);
    QCOMPARE(g.extents.bins[0].frequency, 1e12 + 1);
}

void TestBoxDotLink::dotRegionsKeepFractionalPixels()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 0, 1, 2, 3, 4, 5, 6 });
    setSeries(doc, 0, TbnGraphType::dotPlot, 0);
    doc.options.dataSets[0].PointSize = 4;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(613, 401));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(map.regions.size(), 7);
    bool fractional = false;
    for (int i = 0; i < 7; ++i) {
        const TbnRegionRec &r = map.regions[i];
        QCOMPARE(r.bounds.width(), 8.0);
        QCOMPARE(r.bounds.height(), 8.0);
        const KvPoint centre = g.plane.dataToScreen(i, 1);
        QVERIFY(near(r.bounds.center().x(), centre.x, 1e-9));
        QVERIFY(near(r.bounds.center().y(), centre.y, 1e-9));
        fractional = fractional || r.bounds.left() != std::trunc(r.bounds.left());
    }
    QVERIFY(fractional);
}

void TestBoxDotLink::dotMarkersAPixelApartAreAllDrawn()
{
    // A stack whose markers lie a little over a pixel apart: every unit of frequency
    // draws its marker and registers its region, each one unit of the y axis above the
    // last.
    TabulonData3 doc;
    stackOfTwoThenAThree(doc, 200);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    const double spacing = g.plane.dataToScreen(2, 1).y - g.plane.dataToScreen(2, 2).y;
    QVERIFY2(spacing >= 1 && spacing < 1.9, qPrintable(QString::number(spacing)));
    QCOMPARE(map.regions.size(), 201);
    QCOMPARE(markersOf(dev, g).size(), 201);
    for (int k = 1; k <= 200; ++k) {
        const TbnRegionRec &r = map.regions[k - 1];
        const KvPoint centre = g.plane.dataToScreen(2, k);
        QCOMPARE(r.point, 0);
        QVERIFY(near(r.bounds.center().x(), centre.x, 1e-9));
        QVERIFY(near(r.bounds.center().y(), centre.y, 1e-9));
    }
    QCOMPARE(map.regions[200].point, 1);
}

void TestBoxDotLink::dotRunsAreMeasuredInDevicePixels_data()
{
    // A stack of 400 markers 0.5 to 1 logical pixel apart (0.8 on this page). On a
    // plain device they pair up: the second of each pair lies within a pixel of the
    // first, the third a pixel or more away, so the 200 upper ones are drawn. Two
    // device pixels to the logical one (a high-density screen, or a page printed at
    // twice the size) put them 1 to 2 device pixels apart, and each one is drawn.
    QTest::addColumn<int>("ratio");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("perRun");
    QTest::newRow("device pixel ratio 1") << 1 << 1.0 << 2;
    QTest::newRow("device pixel ratio 2") << 2 << 1.0 << 1;
    QTest::newRow("painter scaled by 2") << 1 << 2.0 << 1;
}

void TestBoxDotLink::dotRunsAreMeasuredInDevicePixels()
{
    QFETCH(int, ratio);
    QFETCH(double, scale);
    QFETCH(int, perRun);
    TabulonData3 doc;
    stackOfTwoThenAThree(doc, 400);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    dev.setDevicePixelRatio(ratio);
    TbnRegionMap map;
    {
        QPainter p(&dev);
        p.scale(scale, scale);
        g.setData(&doc);
        g.draw(&p, QRect(0, 0, 600, 400), &map, false);
    }
    const double spacing = g.plane.dataToScreen(2, 1).y - g.plane.dataToScreen(2, 2).y;
    QVERIFY2(spacing > 0.55 && spacing < 0.95, qPrintable(QString::number(spacing)));

    // The 400 / perRun runs of the stack of 2, then the one marker of 3.
    const int drawn = 400 / perRun + 1;
    QCOMPARE(markersOf(dev, g).size(), drawn);
    QCOMPARE(map.regions.size(), drawn);
    for (int i = 0; i < drawn - 1; ++i) {
        const TbnRegionRec &r = map.regions[i];
        const KvPoint centre = g.plane.dataToScreen(2, (i + 1) * perRun);
        QCOMPARE(r.point, 0);
        QVERIFY(near(r.bounds.center().y(), centre.y, 1e-9));
    }
    QCOMPARE(map.regions[drawn - 1].point, 1);
}

void TestBoxDotLink::dotTallStacksDrawWhatCanBeSeen_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("a million dots") << 100;
    QTest::newRow("ten million dots") << 1000;
    QTest::newRow("a hundred million dots") << 10000;
}

void TestBoxDotLink::dotTallStacksDrawWhatCanBeSeen()
{
    QFETCH(int, rows);
    TabulonData3 doc;
    clearPage(doc);
    fillTallStacks(doc, rows);
    QCOMPARE(doc.columns[1].partnerType, TbnColumnData);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    TbnRecordingDevice again(QSize(600, 400));
    TbnRegionMap repainted;
    TbnTest::withWatchdogOnThisThread([&] {
        draw(g, doc, dev, map);
        draw(g, doc, again, repainted);
    });

    // The statistics behind the plot are whole: every stack holds its rows' frequencies.
    const double height = rows / 50 * 10000.0;
    QVERIFY(g.extents.yMax >= height);
    for (int value = 0; value < 50; ++value)
        QCOMPARE(g.extents.binCountAt(value), height);

    // A stack rises less than the page's 400 pixels, and of the markers drawn no three
    // lie within a pixel: at most 800 a stack, however large its frequencies.
    QVERIFY2(map.regions.size() <= 50 * 800, qPrintable(QString::number(map.regions.size())));
    QCOMPARE(markersOf(dev, g).size(), map.regions.size());
    QVERIFY(repainted.regions == map.regions);

    // Each stack: its regions go up the stack in row order, the top one where its last
    // unit lies, with the last row of that value; a row that spans a pixel of the stack
    // keeps a region of its own.
    const double rowSpan = g.plane.dataToScreen(0, 0).y - g.plane.dataToScreen(0, 10000).y;
    QVector<QVector<TbnRegionRec>> stacks(50);
    for (const TbnRegionRec &r : map.regions) {
        const int value = int(std::lround(toData(g, r.bounds.center()).x));
        QVERIFY(value >= 0 && value < 50);
        QCOMPARE(r.point % 50, value);
        stacks[value].append(r);
    }
    for (int value = 0; value < 50; ++value) {
        const QVector<TbnRegionRec> &stack = stacks[value];
        QVERIFY(!stack.isEmpty());
        for (int i = 1; i < stack.size(); ++i) {
            QVERIFY(stack[i].point >= stack[i - 1].point);
            QVERIFY(stack[i].bounds.center().y() < stack[i - 1].bounds.center().y());
        }
        const KvPoint top = g.plane.dataToScreen(value, height);
        QCOMPARE(stack.last().point, rows - 50 + value);
        QVERIFY(near(stack.last().bounds.center().y(), top.y, 1e-9));
        QVERIFY(near(stack.last().bounds.center().x(), top.x, 1e-9));
        if (rowSpan >= 1) {
            QSet<int> withRegion;
            for (const TbnRegionRec &r : stack)
                withRegion.insert(r.point);
            QCOMPARE(withRegion.size(), rows / 50);
        }
    }
}

void TestBoxDotLink::dotClickOnTallStackFindsItsRow()
{
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    TabulonData3 *doc = page.document();
    clearPage(*doc);
    fillTallStacks(*doc, 100);
    QImage image;
    TbnTest::withWatchdogOnThisThread([&] { image = renderImage(page); });
    auto *graph = dynamic_cast<TabulonGraphPlane *>(page.renderer());
    QVERIFY(graph);

    // The stack of 7: row 7 below, row 57 above, 10000 units each.
    const int size = doc->options.dataSets[0].PointSize;
    const KvPoint top = graph->plane.dataToScreen(7, 20000);
    const KvPoint lower = graph->plane.dataToScreen(7, 5000);
    QSignalSpy grab(page.uiManager(), &TbnUiManager::grabData);
    QMouseEvent onTop = press(QPointF(top.x, top.y - size + 2));
    page.uiManager()->mousePress(&onTop, &page);
    QCOMPARE(grab.count(), 1);
    QCOMPARE(grab.at(0).at(0).value<TbnRegionRec>().point, 57);
    QMouseEvent below = press(lower.toPointF());
    page.uiManager()->mousePress(&below, &page);
    QCOMPARE(grab.count(), 2);
    QCOMPARE(grab.at(1).at(0).value<TbnRegionRec>().point, 7);
    // The top of the stack is drawn in the series' colour.
    const QColor c = image.pixelColor(QPointF(top.x, top.y).toPoint());
    QVERIFY2(c.red() > c.green() + 60 && c.red() > c.blue() + 60, qPrintable(c.name()));
}

void TestBoxDotLink::linkLinesArrowsAndLevels_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("horizontal") << false;
    QTest::newRow("vertical") << true;
}

void TestBoxDotLink::linkLinesArrowsAndLevels()
{
    QFETCH(bool, vertical);
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 2, 8, 5 });
    setValues(doc, 1, { 6, 4, 5 });
    setSeries(doc, 0, vertical ? TbnGraphType::linkGraphV : TbnGraphType::linkGraphH, 0, 1);
    doc.options.LinkGraph_AddArrow = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(vertical ? g.extents.xMin : g.extents.yMin, 0.0);
    QCOMPARE(vertical ? g.extents.xMax : g.extents.yMax, 1.0);
    QCOMPARE(vertical ? g.extents.yMin : g.extents.xMin, 2.0);
    QCOMPARE(vertical ? g.extents.yMax : g.extents.xMax, 8.0);
    QCOMPARE(map.regions.size(), 0);

    const auto at = [&](double value, double level) {
        return vertical ? KvPoint(level, value) : KvPoint(value, level);
    };
    const QVector<DataLine> lines = linesOf(dev, g, seriesColour);
    QCOMPARE(lines.size(), 3);
    const double pairs[3][2] = { { 2, 6 }, { 8, 4 }, { 5, 5 } };
    for (int r = 0; r < 3; ++r)
        QVERIFY2(hasLine(lines, at(pairs[r][0], 0.15), at(pairs[r][1], 0.85)), qPrintable(describe(lines)));

    // One barbed arrowhead per link, its tip at the middle, its body behind the tip
    // on the side of the first column's value, filled in the pen's colour.
    QVector<TbnRecordedItem> heads;
    for (const TbnRecordedItem &item : dev.items(TbnRecordedItem::Polygon))
        if (item.pen.color().rgb() == seriesColour.rgb() && item.points.size() == 4)
            heads.append(item);
    QCOMPARE(heads.size(), 3);
    for (int r = 0; r < 3; ++r) {
        const QPolygonF pts = heads[r].mappedPoints();
        const KvPoint a = g.plane.dataToScreen(at(pairs[r][0], 0.15));
        const KvPoint b = g.plane.dataToScreen(at(pairs[r][1], 0.85));
        const QPointF mid((a.x + b.x) / 2, (a.y + b.y) / 2);
        QVERIFY(QLineF(pts[1], mid).length() < 1e-6);
        const QPointF notch = pts[3];
        QVERIFY(QLineF(notch, a.toPointF()).length() < QLineF(mid, a.toPointF()).length());
        QCOMPARE(heads[r].brush.color(), QColor(seriesColour.rgb()));
    }
    // A marker at both ends of every link.
    QCOMPARE(markersOf(dev, g).size(), 6);
}

void TestBoxDotLink::linkHighlightedMaskedAndIncompleteRows()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3, 4 });
    setValues(doc, 1, { 5, 6, 7 });
    doc.columns[1].setText(1, QString());     // row 1 has one value only
    doc.columns[0].setKind(2, TbnCellMasked); // row 2 masked in the first column
    doc.columns[1].setKind(0, TbnCellHighlighted);
    doc.columns[0].invalidateStatistics();
    doc.columns[1].invalidateStatistics();
    setSeries(doc, 0, TbnGraphType::linkGraphH, 0, 1);
    doc.options.LinkGraph_AddArrow = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // Only row 0 has both values unmasked; its highlighted second cell colours the
    // whole link: line, arrowhead and both markers.
    const QVector<DataLine> lines = linesOf(dev, g, highlightColour);
    QCOMPARE(lines.size(), 1);
    QVERIFY(hasLine(lines, { 1, 0.15 }, { 5, 0.85 }));
    QCOMPARE(linesOf(dev, g, seriesColour).size(), 0);
    const QVector<TbnRecordedItem> polygons = dev.items(TbnRecordedItem::Polygon);
    QCOMPARE(polygons.size(), 1);
    QCOMPARE(polygons[0].brush.color().rgb(), highlightColour.rgb());
    const QVector<Marker> markers = markersOf(dev, g);
    QCOMPARE(markers.size(), 2);
    for (const Marker &m : markers)
        QCOMPARE(m.pen.rgb(), highlightColour.rgb());
}

void TestBoxDotLink::linkExtentsSpanBothColumns()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2 });
    setValues(doc, 1, { 10, 12 });
    sameTypeEverywhere(doc, TbnGraphType::linkGraphV);
    setSeries(doc, 0, TbnGraphType::linkGraphV, 0, 1);
    setSeries(doc, 1, TbnGraphType::linkGraphV, 2, 3); // columns C and D are empty
    setValues(doc, 4, { 900 });
    setSeries(doc, 2, TbnGraphType::linkGraphV, 4, 5);
    doc.options.dataSets[2].ignoreData = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(g.extents.yMin, 0.0); // the empty pair counts with its zero statistics
    QCOMPARE(g.extents.yMax, 12.0);
    QCOMPARE(g.extents.xMin, 0.0);
    QCOMPARE(g.extents.xMax, 1.0);
    QVERIFY(!g.options.plane.xAxis.ShowAxis);
}

void TestBoxDotLink::pageRoundTripAndRegionColours_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("grabs");
    QTest::newRow("box horizontal") << int(TbnGraphType::boxWhiskerH) << true;
    QTest::newRow("box vertical") << int(TbnGraphType::boxWhiskerV) << true;
    QTest::newRow("dot plot") << int(TbnGraphType::dotPlot) << true;
    QTest::newRow("link horizontal") << int(TbnGraphType::linkGraphH) << false;
    QTest::newRow("link vertical") << int(TbnGraphType::linkGraphV) << false;
}

void TestBoxDotLink::pageRoundTripAndRegionColours()
{
    QFETCH(int, type);
    QFETCH(bool, grabs);
    TabulonWidget page(true, true, 1.0);
    page.setZoom(1.0);
    TabulonData3 *doc = page.document();
    clearPage(*doc);
    setValues(*doc, 0, { 4, 7, 7, 9, 12, 15 });
    setValues(*doc, 1, { 6, 5, 8, 9, 10, 20 });
    doc->options.dataSets[0].dsPen = KvPen(QColor(230, 0, 0));
    doc->options.dataSets[0].dsPen.setWidthPoints(3.0); // wide enough to cover a whisker's region centre
    setSeries(*doc, 0, type, 0, 1);
    doc->options.LinkGraph_AddArrow = true;

    const QImage before = renderImage(page);
    QCOMPARE(page.rendererType(), type);
    QVERIFY(page.renderer());

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out) << page;
    }
    TabulonWidget copy(true, true, 1.0);
    copy.setZoom(1.0);
    {
        QDataStream in(bytes);
        prepare(in) >> copy;
        QCOMPARE(in.status(), QDataStream::Ok);
    }
    const QImage after = renderImage(copy);
    QVERIFY(before == after);

    if (!grabs) {
        QCOMPARE(page.regionMap.regions.size(), 0);
        return;
    }
    QCOMPARE(page.regionMap.regions.size(), 6);
    for (const TbnRegionRec &r : page.regionMap.regions) {
        const QColor c = before.pixelColor(r.bounds.center().toPoint());
        QVERIFY2(c.red() > c.green() + 60 && c.red() > c.blue() + 60,
                 qPrintable(QStringLiteral("row %1: %2").arg(r.point).arg(c.name())));
    }

    // A press on a drawn row grabs that row.
    const TbnRegionRec target = page.regionMap.regions[3];
    QSignalSpy grab(page.uiManager(), &TbnUiManager::grabData);
    QMouseEvent down = press(target.bounds.center());
    page.uiManager()->mousePress(&down, &page);
    QCOMPARE(grab.count(), 1);
    QCOMPARE(grab.at(0).at(0).value<TbnRegionRec>().point, target.point);
}

QTEST_MAIN(TestBoxDotLink)
#include "tst_boxdotlink.moc"
