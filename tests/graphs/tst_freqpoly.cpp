/*
 * Checks frequency polygons, stacked frequency polygons and cumulative-frequency curves by drawing
 * them on a recording device and reading the recorded shapes back as data coordinates. A typical
 * test resets a document with clearPage, fills columns with setValues or setIntervals, points a
 * series at a column with setSeries, then calls computeExtents on a component, draws through
 * TabulonGraphPlane, or does both. The helpers tell series apart by pen or brush colour alone, and
 * convert positions with the plane's current scaling, so they must run after draw and with the
 * same plane. clearPage has to come before setSeries, because it resets the type and columns of
 * the data sets. The last two tests go through a whole TabulonWidget instead, for mouse presses
 * and for a stream round trip.
 */
#include <QtTest>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>

#include <cmath>

#include "kvgraphextents.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbngccummulativefrequency.h"
#include "tbngcfreqpoly.h"
#include "tbnnumeric.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbngraphtestdata.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

namespace {

using namespace TbnGraphTest;

using Points = QList<QPointF>;

// The recorded items carry no series number, so these colours are the only link back to a series.
// They must differ from each other and from the highlight colours set in clearPage. The index
// wraps at three: series 3 draws in colour 0 again.
const QColor seriesColours[3] = { QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90) };

// A page whose every series is off, without title or legend, so that only the series a
// test sets draw.
void clearPage(TabulonData3 &doc)
{
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    // A width of -1 together with the automatic start leaves the grouping of raw values to the
    // component. A test that needs a fixed width sets it after this call.
    doc.options.Histogram_Width = -1;
    doc.options.Histogram_AutoStartGroups = true;
    doc.options.Histogram_ShowFreq = 0;
    doc.options.FreqPoly_ShowEnds = true;
    doc.options.CFPlot_ShowFreq = 0;
    doc.options.CFPlot_ShowDots = false;
    doc.options.CFPlot_ShowArrow = true;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        // With no column assigned, a data set has nothing to draw, whatever its type; setSeries
        // later overwrites both the type and the first column.
        ds.graphType = TbnGraphType::pieGraph;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        ds.AutoBrush = true;
        ds.dsPen.setColor(seriesColours[i % 3]);
        // Red is 0 and green 147 here, values that no series colour has, so highlighted parts can
        // be filtered separately from the rest of their series.
        ds.HighlightLineColor = QColor(0, 147, 10 * (i % 3));
    }
}

void setSeries(TabulonData3 &doc, int i, int type, int column)
{
    // For raw values the column is the one passed to setValues. For class intervals it is the one
    // after the column passed to setIntervals, the frequencies: intervals stored at 2 are drawn
    // from column 3.
    doc.options.dataSets[i].graphType = type;
    doc.options.dataSets[i].columns[0] = column;
}

bool samePoints(const Points &actual, const Points &expected, QString *why)
{
    // The size comparison comes first and stops the loop when it fails, so expected is not indexed
    // past its end.
    bool same = actual.size() == expected.size();
    for (int i = 0; same && i < actual.size(); ++i)
        same = near(actual[i].x(), expected[i].x()) && near(actual[i].y(), expected[i].y());
    // Both lists are written out in full, since a single differing index would not show whether a
    // vertex is missing, shifted or scaled wrongly.
    if (!same) {
        QStringList a, e;
        for (const QPointF &p : actual)
            a << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
        for (const QPointF &p : expected)
            e << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
        *why = QStringLiteral("got %1, expected %2").arg(a.join(' '), e.join(' '));
    }
    return same;
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in: a failure
// has to leave the test itself. The do/while makes it one statement, so it can stand unbraced
// between if and else. A braced list given as an argument needs its own parentheses, otherwise the
// preprocessor splits it at the commas.
#define COMPARE_POINTS(actual, expected)                                                                     \
    do {                                                                                                     \
        QString why_;                                                                                        \
        QVERIFY2(samePoints(actual, expected, &why_), qPrintable(why_));                                     \
    } while (0)

void draw(TabulonGraphPlane &g, TabulonData3 &doc, TbnRecordingDevice &dev, TbnRegionMap *map = nullptr)
{
    // Callers that don't look at hit regions pass no map; the regions then go into this local one
    // and are dropped.
    TbnRegionMap local;
    QPainter p(&dev);
    g.setData(&doc);
    // The graph fills the whole device, so its scaling depends on the device size. The painter
    // ends when the function returns, after which callers read the recorded items.
    g.draw(&p, QRect(0, 0, dev.size().width(), dev.size().height()), map ? map : &local, false);
}

Points toData(const TabulonGraphPlane &g, const QPolygonF &screen)
{
    // Uses the scaling the plane holds now. After drawing another document on the same plane,
    // points recorded earlier would convert to wrong values.
    Points out;
    for (const QPointF &p : screen) {
        const KvPoint d = g.plane.screenToData(p, false);
        out << QPointF(d.x, d.y);
    }
    return out;
}

// The fills (closed polygons without a pen in the colour) and the lines (open polylines
// in a pen of the colour), in data coordinates, in drawing order.
QList<Points> fillsOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const QColor &colour)
{
    // rgb() ignores the alpha value, so a translucent fill still matches its opaque series colour.
    // The alpha is checked separately in classIntervalPolygon.
    QList<Points> out;
    for (const TbnRecordedItem &item : dev.items())
        if (item.kind == TbnRecordedItem::Polygon && item.pen.style() == Qt::NoPen
            && item.brush.color().rgb() == colour.rgb())
            out << toData(g, item.mappedPoints());
    return out;
}

QList<Points> linesOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const QColor &colour)
{
    // Accepts polylines only; single straight lines, such as the highlight segments of a
    // cumulative curve, are collected by segmentsOf.
    QList<Points> out;
    for (const TbnRecordedItem &item : dev.items())
        if (item.kind == TbnRecordedItem::Polyline && item.pen.style() != Qt::NoPen
            && item.pen.color().rgb() == colour.rgb())
            out << toData(g, item.mappedPoints());
    return out;
}

QRectF boundsOf(const TbnRecordedItem &item)
{
    // A recorded item has its geometry in one of several members, tried in turn: rectangle,
    // points, path and finally line. The result is in device coordinates, with the item's
    // transform applied.
    if (!item.rect.isNull())
        return item.mappedRect();
    if (!item.points.isEmpty())
        return item.mappedPoints().boundingRect();
    if (!item.path.isEmpty())
        return item.transform.map(item.path).boundingRect();
    // A line may run leftwards or upwards. Without normalized() its width or height would be
    // negative and slip under the size limit in markersOf.
    return QRectF(item.mappedLine().p1(), item.mappedLine().p2()).normalized();
}

// Where markers (any small closed shape in a pen of the colour) stand, in data
// coordinates.
Points markersOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const QColor &penColour)
{
    Points out;
    for (const TbnRecordedItem &item : dev.items()) {
        // Curves, straight strokes and text are left out by kind, because a short piece of curve
        // could otherwise pass for a marker.
        if (item.kind == TbnRecordedItem::Polyline || item.kind == TbnRecordedItem::Line
            || item.kind == TbnRecordedItem::Text || item.pen.color().rgb() != penColour.rgb())
            continue;
        const QRectF r = boundsOf(item);
        // The limit is in device pixels, not data units, so it doesn't depend on the range of the
        // axes.
        if (r.width() > 40 || r.height() > 40)
            continue;
        // The centre of the bounding box stands for the marked point, which holds for shapes drawn
        // symmetrically around it. An arrowhead in the same pen is also collected, so tests that
        // compare exact marker positions switch the arrow off.
        const KvPoint d = g.plane.screenToData(r.center(), false);
        out << QPointF(d.x, d.y);
    }
    return out;
}

// Filled shapes in the pen's own colour: the arrowhead.
int arrowheadsOf(const TbnRecordingDevice &dev, const QColor &colour)
{
    // Compares the whole colour including alpha, unlike the other filters, so a translucent area
    // in the series colour isn't counted as an arrowhead.
    int n = 0;
    for (const TbnRecordedItem &item : dev.items())
        if ((item.kind == TbnRecordedItem::Polygon || item.kind == TbnRecordedItem::Path)
            && item.brush.style() == Qt::SolidPattern && item.brush.color() == colour)
            ++n;
    return n;
}

QImage renderImage(TabulonWidget *page)
{
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    // The memory of a new QImage is uninitialised. Without the fill, pixels the page leaves
    // untouched would be random and comparing two renderings would mean nothing.
    image.fill(Qt::white);
    QPainter p(&image);
    page->render(&p, image.rect());
    return image;
}

} // namespace

// These types are columns of the data tables, which QtTest stores by meta type. The declarations
// must stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Interval>)
Q_DECLARE_METATYPE(QList<Points>)

class TestFreqPoly : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and again before each data row, so no run starts
    // with settings left by the one before.
    void init() { TbnTest::clearSettings(); }

    void factoryMakesTheComponents();
    void classIntervalPolygon_data();
    void classIntervalPolygon();
    void groupedPolygonWithEmptyClasses();
    void polygonOnCategoryAxis();
    void frequencyScales_data();
    void frequencyScales();
    void intervalExtentsGetRoom();
    void stackedAddsOneEndClassEachSide_data();
    void stackedAddsOneEndClassEachSide();
    void stackedEndClassesOnDecimals();
    void stackedBands();
    void stackedPercentagesStayInRange();
    void hiddenStackedSeriesKeepsItsClasses();
    void stackedSeriesShareTheirClasses_data();
    void stackedSeriesShareTheirClasses();
    void ignoredAndEmptySeriesDrawNothing();

    void ogiveExtentsAndCurve_data();
    void ogiveExtentsAndCurve();
    void ogiveOfFractionalFrequencies_data();
    void ogiveOfFractionalFrequencies();
    void ogiveClassIntervals_data();
    void ogiveClassIntervals();
    void ogiveMarkers();
    void ogiveRegionsForRowsInAnyOrder();
    void ogiveWithoutEntries();
    void pressOnOgivePointGrabsItsRow();

    void renderedPolygonSurvivesRoundTrip();
};

void TestFreqPoly::factoryMakesTheComponents()
{
    // makeComponent hands over ownership, hence the scoped pointers. A cast to TbnGCFreqPoly would
    // also succeed for a class derived from it, so the plain polygon is checked not to be the
    // stacked one as well.
    TabulonGraphPlane g;
    const QScopedPointer<TbnGraphComponent> plain(g.makeComponent(TbnGraphType::freqPolygon));
    const QScopedPointer<TbnGraphComponent> stacked(g.makeComponent(TbnGraphType::stackedFreqPolygon));
    const QScopedPointer<TbnGraphComponent> ogive(g.makeComponent(TbnGraphType::cumFrequency));
    QVERIFY(dynamic_cast<TbnGCFreqPoly *>(plain.data()));
    QVERIFY(!dynamic_cast<TbnGCFreqPolyStacked *>(plain.data()));
    QVERIFY(dynamic_cast<TbnGCFreqPolyStacked *>(stacked.data()));
    QVERIFY(dynamic_cast<TbnGCCummulativeFrequency *>(ogive.data()));
    QVERIFY(dynamic_cast<TbnGCDiscretableBase *>(ogive.data()));
}

void TestFreqPoly::classIntervalPolygon_data()
{
    QTest::addColumn<bool>("ends");
    QTest::addColumn<Points>("expected");
    // Vertices stand at class midpoints: 0-10 with frequency 2 gives (5, 2). The ends lie half a
    // class width outside the outer bounds, at 0 - 5 = -5 and 30 + 5 = 35, with height 0.
    QTest::newRow("joined to the axis") << true << Points{ { -5, 0 }, { 5, 2 }, { 15, 5 }, { 25, 3 }, { 35, 0 } };
    // Without ends the fill closes from the last vertex straight back to the first.
    QTest::newRow("open ends") << false << Points{ { 5, 2 }, { 15, 5 }, { 25, 3 } };
}

void TestFreqPoly::classIntervalPolygon()
{
    QFETCH(bool, ends);
    QFETCH(Points, expected);
    TabulonData3 doc;
    clearPage(doc);
    doc.options.FreqPoly_ShowEnds = ends;
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 5 }, { 20, 30, 3 } });
    setSeries(doc, 0, TbnGraphType::freqPolygon, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    const QList<Points> fills = fillsOf(dev, g, seriesColours[0]);
    const QList<Points> lines = linesOf(dev, g, seriesColours[0]);
    // The counts are checked before the first elements are read, and they also catch a polygon
    // drawn twice, which would look the same on screen.
    QCOMPARE(fills.size(), 1);
    QCOMPARE(lines.size(), 1);
    COMPARE_POINTS(fills[0], expected);
    COMPARE_POINTS(lines[0], expected);
    // The fill is drawn before the axes, the line after.
    int fillAt = -1, lineAt = -1;
    for (int i = 0; i < dev.items().size(); ++i) {
        const TbnRecordedItem &it = dev.items()[i];
        if (it.kind == TbnRecordedItem::Polygon && it.brush.color().rgb() == seriesColours[0].rgb())
            fillAt = i;
        if (it.kind == TbnRecordedItem::Polyline && it.pen.color().rgb() == seriesColours[0].rgb())
            lineAt = i;
    }
    // The check for fillAt is needed on its own: with no fill found it stays -1, and any line
    // index would be greater.
    QVERIFY(fillAt >= 0 && lineAt > fillAt);
    // Despite its name, the Transparency option is used directly as the alpha value of the fill,
    // so 255 means opaque.
    for (const TbnRecordedItem &it : dev.items())
        if (it.kind == TbnRecordedItem::Polygon && it.brush.color().rgb() == seriesColours[0].rgb())
            QCOMPARE(it.brush.color().alpha(), doc.options.dataSets[0].Transparency);
}

void TestFreqPoly::groupedPolygonWithEmptyClasses()
{
    // 1, 50 and 100 with an automatic width of 10: classes [-5, 5) .. [95, 105), the
    // empty ones between at height 0, the ends half a width beyond the outer classes.
    TabulonData3 doc;
    clearPage(doc);
    // The range is 99, and 99 / 12 = 8.25 goes up to the round width 10, the same step the stacked
    // data rows further down work with.
    setValues(doc, 0, { 1, 50, 100 });
    setSeries(doc, 0, TbnGraphType::freqPolygon, 0);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    // The midpoints run 0, 10 .. 100. Value 1 falls in the class around 0, 50 and 100 in the
    // classes around 50 and 100, so only k = 0, 5 and 10 have height 1.
    Points expected{ { -10, 0 } };
    for (int k = 0; k <= 10; ++k)
        expected << QPointF(10 * k, (k == 0 || k == 5 || k == 10) ? 1 : 0);
    expected << QPointF(110, 0);
    const QList<Points> lines = linesOf(dev, g, seriesColours[0]);
    QCOMPARE(lines.size(), 1);
    COMPARE_POINTS(lines[0], expected);
    // value(0) yields an empty list when nothing was recorded, so a missing fill ends as a
    // readable mismatch and not as an index out of range.
    COMPARE_POINTS(fillsOf(dev, g, seriesColours[0]).value(0), expected);
}

void TestFreqPoly::polygonOnCategoryAxis()
{
    // On label-based axes a class takes one position, so the ends stand half a position
    // beyond the outer classes, whatever the classes' own width.
    TabulonData3 doc;
    clearPage(doc);
    doc.options.UseLabelBasedAxes = true;
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 5 }, { 20, 30, 3 } });
    setSeries(doc, 0, TbnGraphType::freqPolygon, 1);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    // Reads the vertices the component computed for this drawing, which are screen positions. The
    // expected points are therefore converted to the screen, the opposite way to toData.
    auto *c = dynamic_cast<TbnGCFreqPoly *>(g.component(0));
    QVERIFY(c);
    const Points expected{ { -0.5, 0 }, { 0.5, 2 }, { 1.5, 5 }, { 2.5, 3 }, { 3.5, 0 } };
    // Must precede the loop, which indexes vertices by the expected count.
    QCOMPARE(c->vertices.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const KvPoint s = g.plane.dataToScreen(expected[i].x(), expected[i].y());
        QVERIFY2(near(c->vertices[i].x(), s.x) && near(c->vertices[i].y(), s.y), qPrintable(QString::number(i)));
    }
}

void TestFreqPoly::frequencyScales_data()
{
    // The scale is the value of Histogram_ShowFreq: 0 counts, 1 percentages, 2 shares of one, 3
    // densities, that is frequency divided by class width.
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<Interval>>("classes");
    QTest::addColumn<Points>("expected");
    QTest::addColumn<double>("yMax");
    const QList<Interval> tenEach{ { 0, 10, 2 }, { 10, 20, 5 }, { 20, 30, 3 } };
    // The frequencies add up to 10, so the class holding 2 stands at 2 / 10, which is 20 percent
    // or 0.2 in the next row.
    QTest::newRow("percentage") << 1 << tenEach << Points{ { 5, 20 }, { 15, 50 }, { 25, 30 } } << 50.0;
    QTest::newRow("relative") << 2 << tenEach << Points{ { 5, 0.2 }, { 15, 0.5 }, { 25, 0.3 } } << 0.5;
    // Frequencies 1.5 and 1 make 2.5: shares 1.5/2.5 = 60 % and 40 %.
    QTest::newRow("percentage of fractional frequencies")
        << 1 << QList<Interval>{ { 0, 10, 1.5 }, { 10, 20, 1 } } << Points{ { 5, 60 }, { 15, 40 } } << 60.0;
    // Widths 10 and 20 holding 10 each: densities 1 and 0.5.
    QTest::newRow("density, unequal widths")
        << 3 << QList<Interval>{ { 0, 10, 10 }, { 10, 30, 10 } } << Points{ { 5, 1 }, { 20, 0.5 } } << 1.0;
    // The same classes as in the density row before: counts are not corrected for width, so both
    // stay at 10 where the densities are 1 and 0.5.
    QTest::newRow("absolute, unequal widths")
        << 0 << QList<Interval>{ { 0, 10, 10 }, { 10, 30, 10 } } << Points{ { 5, 10 }, { 20, 10 } } << 10.0;
    // A class without width has no density: it is left out rather than divided by zero.
    QTest::newRow("density skips a zero width")
        << 3 << QList<Interval>{ { 0, 10, 10 }, { 10, 10, 4 }, { 10, 30, 10 } } << Points{ { 5, 1 }, { 20, 0.5 } }
        << 1.0;
}

void TestFreqPoly::frequencyScales()
{
    QFETCH(int, scale);
    QFETCH(QList<Interval>, classes);
    QFETCH(Points, expected);
    QFETCH(double, yMax);
    TabulonData3 doc;
    clearPage(doc);
    doc.options.Histogram_ShowFreq = scale;
    // Without the ends the line has exactly one vertex for each class that is drawn, which makes a
    // skipped class visible as a missing point.
    doc.options.FreqPoly_ShowEnds = false;
    setIntervals(doc, 0, classes);
    setSeries(doc, 0, TbnGraphType::freqPolygon, 1);

    // The range is checked on a component of its own, without a plane, so the value is the one
    // computeExtents produces and not one already adapted for the axes.
    TbnGCFreqPoly c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    QVERIFY(e.valid);
    QVERIFY2(near(e.yMax, yMax), qPrintable(QString::number(e.yMax)));

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    COMPARE_POINTS(linesOf(dev, g, seriesColours[0]).value(0), expected);
}

void TestFreqPoly::intervalExtentsGetRoom()
{
    // Class intervals 0-10 .. 20-30: a width and a half of room on each side, the narrowest
    // class's width as the class width and the smallest gap.
    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 5 }, { 20, 30, 3 } });
    setSeries(doc, 0, TbnGraphType::freqPolygon, 1);
    TbnGCFreqPoly c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    // 0 - 1.5 * 10 = -15 and 30 + 1.5 * 10 = 45. The end vertices at -5 and 35 thus lie inside the
    // range.
    QCOMPARE(e.xMin, -15.0);
    QCOMPARE(e.xMax, 45.0);
    QCOMPARE(e.yMax, 5.0);
    QCOMPARE(e.minGap, 10.0);
    QCOMPARE(c.classWidth, 10.0);
    // The class midpoints, which are also the x positions of the vertices.
    QCOMPARE(c.categoryValues, (QList<double>{ 5, 15, 25 }));
    QVERIFY(e.bins.isEmpty()); // only the stacked polygon shares its classes

    // Grouped data: 1, 50, 100 in classes of 10 from -5: 15 of room beyond the values.
    TabulonData3 raw;
    clearPage(raw);
    setValues(raw, 0, { 1, 50, 100 });
    setSeries(raw, 0, TbnGraphType::freqPolygon, 0);
    TbnGCFreqPoly r;
    KvGraphExtents re;
    r.computeExtents(0, &raw, &re);
    // The room is measured from the smallest and largest value, not from the class bounds: 1 - 15
    // = -14, where the lower class bound -5 would have given -20.
    QCOMPARE(re.xMin, 1 - 15.0);
    QCOMPARE(re.xMax, 100 + 15.0);
    QCOMPARE(re.yMax, 1.0);
    // Eleven classes from -5 to 105, the empty ones included; leaving those out would join 1, 50
    // and 100 by straight lines.
    QCOMPARE(r.categoryValues.size(), 11);
}

void TestFreqPoly::stackedAddsOneEndClassEachSide_data()
{
    QTest::addColumn<int>("series");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

void TestFreqPoly::stackedAddsOneEndClassEachSide()
{
    QFETCH(int, series);
    TabulonData3 doc;
    clearPage(doc);
    // One row for each series. With all three, the classes sum to 2 + 1 + 3 = 6, 5 + 1 + 0 = 6 and
    // 3 + 4 + 1 = 8.
    const double f[3][3] = { { 2, 5, 3 }, { 1, 1, 4 }, { 3, 0, 1 } };
    QVector<TbnGCFreqPolyStacked *> cs;
    KvGraphExtents e;
    for (int s = 0; s < series; ++s) {
        // Intervals and frequencies take two columns, so series s uses columns 2s and 2s + 1. The
        // series are all set up before the first computeExtents call, since stacked series share
        // their classes.
        setIntervals(doc, 2 * s, { { 0, 10, f[s][0] }, { 10, 20, f[s][1] }, { 20, 30, f[s][2] } });
        setSeries(doc, s, TbnGraphType::stackedFreqPolygon, 2 * s + 1);
    }
    for (int s = 0; s < series; ++s) {
        cs << new TbnGCFreqPolyStacked;
        // The series write into the same extents object. Equal classes must merge there and add
        // their frequencies; the end classes must appear once, however many series contribute
        // them.
        cs.last()->computeExtents(s, &doc, &e);
    }
    // The checks below index the classes by ascending lower bound, so they rely on this sort.
    e.sortBinsAscending();
    QCOMPARE(e.bins.size(), 5);
    const double lows[5] = { -10, 0, 10, 20, 30 };
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(e.bins[i].value, lows[i]);
        QCOMPARE(e.bins[i].upper, lows[i] + 10);
        double sum = 0;
        // The first and last of the five classes are the added ends, which hold nothing: for them
        // the loop doesn't run and the sum stays 0.
        for (int s = 0; s < series && i >= 1 && i <= 3; ++s)
            sum += f[s][i - 1];
        QCOMPARE(e.bins[i].frequency, sum);
    }
    qDeleteAll(cs);
}

void TestFreqPoly::stackedEndClassesOnDecimals()
{
    // Classes 0.1-0.3 and 0.3-0.5 are 0.2 wide as typed: the end classes where the
    // polygon comes down are -0.1-0.1 and 0.5-0.7, on the decimal grid of the typed ones
    // (0.1 - (0.3 - 0.1) in binary is -0.09999999999999998).
    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 0.1, 0.3, 2 }, { 0.3, 0.5, 3 } });
    setSeries(doc, 0, TbnGraphType::stackedFreqPolygon, 1);
    TbnGCFreqPolyStacked c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    e.sortBinsAscending();
    QCOMPARE(e.bins.size(), 4);
    const double lows[4] = { -0.1, 0.1, 0.3, 0.5 };
    const double ups[4] = { 0.1, 0.3, 0.5, 0.7 };
    for (int i = 0; i < 4; ++i) {
        // Compared with == on purpose. QCOMPARE on doubles allows a small relative difference and
        // would accept -0.09999999999999998 for -0.1. The 17 digits in the message are enough to
        // tell two neighbouring doubles apart.
        QVERIFY2(e.bins[i].value == lows[i], qPrintable(QString::number(e.bins[i].value, 'g', 17)));
        QVERIFY2(e.bins[i].upper == ups[i], qPrintable(QString::number(e.bins[i].upper, 'g', 17)));
    }
}

void TestFreqPoly::stackedBands()
{
    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 5 }, { 20, 30, 3 } });
    setIntervals(doc, 2, { { 0, 10, 1 }, { 10, 20, 1 }, { 20, 30, 4 } });
    setSeries(doc, 0, TbnGraphType::stackedFreqPolygon, 1);
    setSeries(doc, 1, TbnGraphType::stackedFreqPolygon, 3);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    // The first band stands on the axis, the second on the first series' line.
    const Points top1{ { -5, 0 }, { 5, 2 }, { 15, 5 }, { 25, 3 }, { 35, 0 } };
    // Heights are the sums of both series: 2 + 1 = 3, 5 + 1 = 6 and 3 + 4 = 7. The ends come down
    // to 0, because the first series is at 0 there too.
    const Points top2{ { -5, 0 }, { 5, 3 }, { 15, 6 }, { 25, 7 }, { 35, 0 } };
    COMPARE_POINTS(linesOf(dev, g, seriesColours[0]).value(0), top1);
    COMPARE_POINTS(linesOf(dev, g, seriesColours[1]).value(0), top2);
    // A band runs along its lower edge from left to right and back along its upper edge. The two
    // end points belong to both edges and appear once, which gives 5 + 3 = 8 points.
    COMPARE_POINTS(fillsOf(dev, g, seriesColours[0]).value(0),
                   (Points{ { -5, 0 }, { 5, 0 }, { 15, 0 }, { 25, 0 }, { 35, 0 }, { 25, 3 }, { 15, 5 }, { 5, 2 } }));
    COMPARE_POINTS(fillsOf(dev, g, seriesColours[1]).value(0),
                   (Points{ { -5, 0 }, { 5, 2 }, { 15, 5 }, { 25, 3 }, { 35, 0 }, { 25, 7 }, { 15, 6 }, { 5, 3 } }));

    // A second drawing on the same plane draws the same: the stack starts from zero
    // again.
    TbnRecordingDevice again(QSize(800, 500));
    // Uses a fresh device, so the items of the first drawing can't be mistaken for those of the
    // second.
    draw(g, doc, again);
    COMPARE_POINTS(linesOf(again, g, seriesColours[1]).value(0), top2);
}

void TestFreqPoly::stackedPercentagesStayInRange()
{
    // Percentages of two series of different sizes: each stacks its own percentages
    // (20, 50, 30 of ten; 10, 10, 80 of twenty), and the y range is the stack as drawn.
    TabulonData3 doc;
    clearPage(doc);
    doc.options.Histogram_ShowFreq = 1;
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 5 }, { 20, 30, 3 } });
    // The total is 20, so the percentages are 2 / 20 = 10, 10 and 16 / 20 = 80. On top of the
    // first series they reach 30, 60 and 110.
    setIntervals(doc, 2, { { 0, 10, 2 }, { 10, 20, 2 }, { 20, 30, 16 } });
    setSeries(doc, 0, TbnGraphType::stackedFreqPolygon, 1);
    setSeries(doc, 1, TbnGraphType::stackedFreqPolygon, 3);

    TbnGCFreqPolyStacked a, b;
    KvGraphExtents e;
    a.computeExtents(0, &doc, &e);
    b.computeExtents(1, &doc, &e);
    // Derives the range from the summed classes, so it has to follow the last computeExtents call.
    // Taken before series 1 is added, the maximum would miss its share.
    e.fitToBins();
    QCOMPARE(e.bins.size(), 5);
    // The top is 30 + 80 = 110 in the last class. A stack of percentages may pass 100, and a range
    // cut off at 100 would lose the peak.
    QVERIFY2(near(e.yMax, 110), qPrintable(QString::number(e.yMax)));

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    COMPARE_POINTS(linesOf(dev, g, seriesColours[1]).value(0),
                   (Points{ { -5, 0 }, { 5, 30 }, { 15, 60 }, { 25, 110 }, { 35, 0 } }));
}

void TestFreqPoly::hiddenStackedSeriesKeepsItsClasses()
{
    // Series 1 is hidden: its classes and range still count, but series 2 stands on the
    // axis because nothing of series 1 is drawn.
    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 100, 110, 6 }, { 110, 120, 9 } });
    setIntervals(doc, 2, { { 100, 110, 1 }, { 110, 120, 4 } });
    setSeries(doc, 0, TbnGraphType::stackedFreqPolygon, 1);
    setSeries(doc, 1, TbnGraphType::stackedFreqPolygon, 3);
    // hideGraph differs from ignoreData: a hidden series still takes part in classes and range,
    // while an ignored one adds nothing, as ignoredAndEmptySeriesDrawNothing checks.
    doc.options.dataSets[0].hideGraph = true;

    TbnGCFreqPolyStacked a, b;
    KvGraphExtents e;
    a.computeExtents(0, &doc, &e);
    b.computeExtents(1, &doc, &e);
    e.fitToBins();
    // Two classes with data plus one end class on each side, 90-100 and 120-130.
    QCOMPARE(e.bins.size(), 4);
    // 9 + 4 = 13 in the class 110-120, with the hidden series counted. The x range is 100 - 15 and
    // 120 + 15, a width and a half of room on each side.
    QCOMPARE(e.yMax, 13.0);
    QCOMPARE(e.xMin, 85.0);
    QCOMPARE(e.xMax, 135.0);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    QVERIFY(linesOf(dev, g, seriesColours[0]).isEmpty());
    QVERIFY(fillsOf(dev, g, seriesColours[0]).isEmpty());
    COMPARE_POINTS(linesOf(dev, g, seriesColours[1]).value(0),
                   (Points{ { 95, 0 }, { 105, 1 }, { 115, 4 }, { 125, 0 } }));
}

void TestFreqPoly::stackedSeriesShareTheirClasses_data()
{
    // Raw values of each series and the top line each draws, its ends included.
    QTest::addColumn<QList<QList<double>>>("series");
    QTest::addColumn<QList<Points>>("tops");

    // B = 1 2 5 6 7 8 9 alone would be cut 1 wide (8 / 12), A = 1 2 2 3 3 3 4 0.5 wide
    // (3 / 12). Together over 1..9: 1 wide, classes 0.5-1.5 to 8.5-9.5, an empty end
    // class on each side. B counts 1 1 0 0 1 1 1 1 1; A 1 2 3 1 stands on them and
    // comes down at 5 onto B's 1.
    QTest::newRow("two series, automatic widths 1 and 0.5")
        << QList<QList<double>>{ { 1, 2, 5, 6, 7, 8, 9 }, { 1, 2, 2, 3, 3, 3, 4 } }
        << QList<Points>{ { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 }, { 4, 0 }, { 5, 1 }, { 6, 1 }, { 7, 1 },
                            { 8, 1 }, { 9, 1 }, { 10, 0 } },
                          { { 0, 0 }, { 1, 2 }, { 2, 3 }, { 3, 3 }, { 4, 1 }, { 5, 1 } } };

    // Alone 5 wide (40 / 12), 0.2 wide (2 / 12) and 5 wide (60 / 12) from different
    // starts. Together over 0..66: 66 / 12 -> 10 wide, classes -5-5 to 65-75. Counts
    // 1 1 1 1 1 from -5; 3 in 5-15; 1 0 1 0 1 0 1 from 5.
    QTest::newRow("three series, automatic widths 5, 0.2 and 5")
        << QList<QList<double>>{ { 0, 10, 20, 30, 40 }, { 12, 13, 14 }, { 6, 26, 46, 66 } }
        << QList<Points>{ { { -10, 0 }, { 0, 1 }, { 10, 1 }, { 20, 1 }, { 30, 1 }, { 40, 1 }, { 50, 0 } },
                          { { 0, 1 }, { 10, 4 }, { 20, 1 } },
                          { { 0, 1 }, { 10, 5 }, { 20, 1 }, { 30, 2 }, { 40, 1 }, { 50, 1 }, { 60, 0 },
                            { 70, 1 }, { 80, 0 } } };
}

void TestFreqPoly::stackedSeriesShareTheirClasses()
{
    QFETCH(QList<QList<double>>, series);
    QFETCH(QList<Points>, tops);

    TabulonData3 doc;
    clearPage(doc);
    for (int i = 0; i < series.size(); ++i) {
        // Raw values need one column each; the odd columns stay unused. All columns must be filled
        // before drawing, as the common classes depend on the values of every series.
        setValues(doc, 2 * i, series.at(i));
        setSeries(doc, i, TbnGraphType::stackedFreqPolygon, 2 * i);
    }
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    for (int i = 0; i < series.size(); ++i)
        COMPARE_POINTS(linesOf(dev, g, seriesColours[i]).value(0), tops.at(i));
}

void TestFreqPoly::ignoredAndEmptySeriesDrawNothing()
{
    // The same rules are checked for each of the three graph types. Series 0 has data but is
    // ignored, series 1 takes part but has no data.
    for (int type : { int(TbnGraphType::freqPolygon), int(TbnGraphType::stackedFreqPolygon),
                      int(TbnGraphType::cumFrequency) }) {
        TabulonData3 doc;
        clearPage(doc);
        setValues(doc, 0, { 1, 2, 3 });
        setSeries(doc, 0, type, 0);
        doc.options.dataSets[0].ignoreData = true;
        setSeries(doc, 1, type, 5); // an empty column
        TabulonGraphPlane g;
        const QScopedPointer<TbnGraphComponent> c(g.makeComponent(type));
        KvGraphExtents e;
        c->computeExtents(0, &doc, &e);
        QVERIFY(!e.valid);
        QVERIFY(e.bins.isEmpty());
        // Continues with the same extents object, so a series without entries must leave an
        // invalid range invalid.
        c->computeExtents(1, &doc, &e);
        QVERIFY(!e.valid);

        TbnRecordingDevice dev(QSize(800, 500));
        draw(g, doc, dev);
        QVERIFY(linesOf(dev, g, seriesColours[0]).isEmpty());
        QVERIFY(fillsOf(dev, g, seriesColours[0]).isEmpty());
        // Only the fills are checked for the empty series, because a cumulative curve without
        // entries may still record its start point as a line; see ogiveWithoutEntries.
        QVERIFY2(fillsOf(dev, g, seriesColours[1]).isEmpty(), qPrintable(QString::number(type) + dev.dump()));
    }
}

// ---- The cumulative-frequency curve ------------------------------------------------------

void TestFreqPoly::ogiveExtentsAndCurve_data()
{
    // The gap is the smallest distance between different values; a repeat such as 4 4 doesn't make
    // it 0. The curve starts at height 0 one gap left of the minimum, the range two gaps left. For
    // 10 12 14 that is 8 and 10 - 2 * 2 = 6.
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<double>("gap");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<Points>("curve");

    // The minimum is not above the gap: no room on the left, the start point lies left of
    // the range; the arrow runs to 6 + max(2 * 2, 6 / 16).
    QTest::newRow("2 4 4 6") << QList<double>{ 2, 4, 4, 6 } << 0 << true << 2.0 << 2.0 << 10.0 << 4.0
                             << Points{ { 0, 0 }, { 2, 1 }, { 4, 3 }, { 6, 4 }, { 10, 4 } };
    // The minimum 10 is above the gap of 2, so there is room on the left. On the right, two gaps
    // are 4 and 14 / 16 is less than 1, so the arrow runs to 18.
    QTest::newRow("10 12 14") << QList<double>{ 10, 12, 14 } << 0 << true << 2.0 << 6.0 << 18.0 << 3.0
                              << Points{ { 8, 0 }, { 10, 1 }, { 12, 2 }, { 14, 3 }, { 18, 3 } };
    // Without the arrow the range and the curve both end at the largest value.
    QTest::newRow("no arrow") << QList<double>{ 10, 12, 14 } << 0 << false << 2.0 << 6.0 << 14.0 << 3.0
                              << Points{ { 8, 0 }, { 10, 1 }, { 12, 2 }, { 14, 3 } };
    // A sixteenth of the maximum beats two gaps: 160 + 10.
    QTest::newRow("wide maximum") << QList<double>{ 158, 160 } << 0 << true << 2.0 << 154.0 << 170.0 << 2.0
                                  << Points{ { 156, 0 }, { 158, 1 }, { 160, 2 }, { 170, 2 } };
    QTest::newRow("percentage ends at 100")
        << QList<double>{ 2, 4, 4, 6 } << 1 << true << 2.0 << 2.0 << 10.0 << 100.0
        << Points{ { 0, 0 }, { 2, 25 }, { 4, 75 }, { 6, 100 }, { 10, 100 } };
    // The rows are out of order here, so the curve must come from sorted values: 1, then 2 more at
    // 4, then 1, each divided by 4.
    QTest::newRow("relative") << QList<double>{ 6, 2, 4, 4 } << 2 << false << 2.0 << 2.0 << 6.0 << 1.0
                              << Points{ { 0, 0 }, { 2, 0.25 }, { 4, 0.75 }, { 6, 1 } };
    // A single value has no distance to another, so the gap is 0 and the curve rises vertically
    // from (5, 0) to (5, 1). The arrow then has only the sixteenth: 5 + 5 / 16 = 5.3125.
    QTest::newRow("one value") << QList<double>{ 5 } << 0 << true << 0.0 << 5.0 << 5.3125 << 1.0
                               << Points{ { 5, 0 }, { 5, 1 }, { 5.3125, 1 } };
}

void TestFreqPoly::ogiveExtentsAndCurve()
{
    QFETCH(QList<double>, values);
    QFETCH(int, scale);
    QFETCH(bool, arrow);
    QFETCH(double, gap);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMax);
    QFETCH(Points, curve);
    TabulonData3 doc;
    clearPage(doc);
    doc.options.CFPlot_ShowFreq = scale;
    doc.options.CFPlot_ShowArrow = arrow;
    setValues(doc, 0, values);
    setSeries(doc, 0, TbnGraphType::cumFrequency, 0);

    TbnGCCummulativeFrequency c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    QVERIFY(e.valid);
    QCOMPARE(c.smallestGap, gap);
    QCOMPARE(e.xMin, xMin);
    QCOMPARE(e.xMax, xMax);
    QCOMPARE(e.yMin, 0.0);
    QCOMPARE(e.yMax, yMax);
    // The curve has to end exactly where the range ends, with the arrow or without it.
    QCOMPARE(c.endX, xMax);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    const QList<Points> lines = linesOf(dev, g, seriesColours[0]);
    // One line only: the run to the right under the arrow belongs to the same polyline as the
    // curve, and just the arrowhead is a shape of its own.
    QCOMPARE(lines.size(), 1);
    COMPARE_POINTS(lines[0], curve);
    QCOMPARE(arrowheadsOf(dev, seriesColours[0]), arrow ? 1 : 0);
}

// Long straight lines in a pen of the colour (highlight segments), in data coordinates.
static QList<Points> segmentsOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const QColor &colour)
{
    // The length limit of 30 is in device pixels and keeps short strokes in the same colour from
    // being counted as segments.
    QList<Points> out;
    for (const TbnRecordedItem &item : dev.items())
        if (item.kind == TbnRecordedItem::Line && item.pen.color().rgb() == colour.rgb()
            && item.mappedLine().length() > 30)
            out << toData(g, QPolygonF(QVector<QPointF>{ item.mappedLine().p1(), item.mappedLine().p2() }));
    return out;
}

void TestFreqPoly::ogiveOfFractionalFrequencies_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<Points>("curve");
    // Classes 0-10 and 10-20 with 1.5 and 1: running totals 1.5 and 2.5, that is 60 % and
    // 100 % of the total; the curve ends at the total, the top of the plane.
    QTest::newRow("count") << 0 << Points{ { 0, 0 }, { 10, 1.5 }, { 20, 2.5 } };
    QTest::newRow("percentage") << 1 << Points{ { 0, 0 }, { 10, 60 }, { 20, 100 } };
    QTest::newRow("relative") << 2 << Points{ { 0, 0 }, { 10, 0.6 }, { 20, 1 } };
}

void TestFreqPoly::ogiveOfFractionalFrequencies()
{
    QFETCH(int, scale);
    QFETCH(Points, curve);
    TabulonData3 doc;
    clearPage(doc);
    // The arrow would add a further point at the right end; without it the last point is the upper
    // bound of the last class.
    doc.options.CFPlot_ShowArrow = false;
    doc.options.CFPlot_ShowFreq = scale;
    setIntervals(doc, 0, { { 0, 10, 1.5 }, { 10, 20, 1 } });
    setSeries(doc, 0, TbnGraphType::cumFrequency, 1);

    TbnGCCummulativeFrequency c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    // The last point carries the total in the chosen scale, 2.5, 100 or 1, and the range must
    // reach exactly that height.
    QVERIFY(near(e.yMax, curve.last().y()));

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    COMPARE_POINTS(linesOf(dev, g, seriesColours[0]).value(0), curve);
}

void TestFreqPoly::ogiveClassIntervals_data()
{
    // The row to highlight, or -1 for none. A row's segment leads from the point before it to its
    // own upper bound: row 1 covers 10 to 20 and rises from 3 to 3 + 5 = 8. The first row starts
    // at its lower bound with height 0.
    QTest::addColumn<int>("highlightedRow");
    QTest::addColumn<bool>("dots");
    QTest::addColumn<Points>("segment");
    QTest::newRow("none") << -1 << false << Points{};
    QTest::newRow("first row") << 0 << false << Points{ { 0, 0 }, { 10, 3 } };
    QTest::newRow("second row") << 1 << false << Points{ { 10, 3 }, { 20, 8 } };
    QTest::newRow("second row, dots") << 1 << true << Points{ { 10, 3 }, { 20, 8 } };
}

void TestFreqPoly::ogiveClassIntervals()
{
    QFETCH(int, highlightedRow);
    QFETCH(bool, dots);
    QFETCH(Points, segment);
    TabulonData3 doc;
    clearPage(doc);
    doc.options.CFPlot_ShowArrow = false;
    doc.options.CFPlot_ShowDots = dots;
    setIntervals(doc, 0, { { 0, 10, 3 }, { 10, 20, 5 } });
    if (highlightedRow >= 0)
        doc.columns[1].setKind(highlightedRow, TbnCellHighlighted);
    setSeries(doc, 0, TbnGraphType::cumFrequency, 1);
    // Taken from the data set and not repeated as a constant. The next check makes sure it differs
    // from the series colour, because the filters below could not separate segment and curve
    // otherwise.
    const QColor highlight = doc.options.dataSets[0].effectivePen().color();
    QVERIFY(highlight.rgb() != seriesColours[0].rgb());

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    TbnRegionMap map;
    draw(g, doc, dev, &map);
    // The whole curve is still drawn in the series colour; the highlighted segment comes in
    // addition to it.
    COMPARE_POINTS(linesOf(dev, g, seriesColours[0]).value(0), (Points{ { 0, 0 }, { 10, 3 }, { 20, 8 } }));
    const QList<Points> segments = segmentsOf(dev, g, highlight);
    // Guards the access to the first segment below and fails if more than the highlighted row is
    // drawn as a segment.
    QCOMPARE(segments.size(), segment.isEmpty() ? 0 : 1);
    if (!segment.isEmpty())
        COMPARE_POINTS(segments[0], segment);
    // Class rows take no hit regions; their markers stand at the upper bounds, and only
    // when dots are asked for.
    QVERIFY(map.regions.isEmpty());
    // With dots on, one marker may be in the highlight pen and the other in the series pen, so
    // both sets are joined. Sorting by x then makes the order of drawing irrelevant.
    Points markers = markersOf(dev, g, seriesColours[0]) + markersOf(dev, g, highlight);
    std::sort(markers.begin(), markers.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    if (dots)
        COMPARE_POINTS(markers, (Points{ { 10, 3 }, { 20, 8 } }));
    else
        QVERIFY(markers.isEmpty());
}

void TestFreqPoly::ogiveMarkers()
{
    // Dots off: only the highlighted plain row gets a marker, in the highlight pen.
    // Dots on: every row gets one at its own height.
    for (bool dots : { false, true }) {
        TabulonData3 doc;
        clearPage(doc);
        // markersOf would also collect an arrowhead in the series pen, so the arrow has to be off
        // here.
        doc.options.CFPlot_ShowArrow = false;
        doc.options.CFPlot_ShowDots = dots;
        setValues(doc, 0, { 2, 4, 4, 6 });
        // Row 2 is the second of the two 4s. Rows with equal values share the full running total,
        // 1 + 2 = 3, so its marker stands at (4, 3).
        doc.columns[0].setKind(2, TbnCellHighlighted);
        setSeries(doc, 0, TbnGraphType::cumFrequency, 0);
        const QColor highlight = doc.options.dataSets[0].effectivePen().color();

        TabulonGraphPlane g;
        TbnRecordingDevice dev(QSize(800, 500));
        draw(g, doc, dev);
        COMPARE_POINTS(markersOf(dev, g, highlight), (Points{ { 4, 3 } }));
        Points plain = markersOf(dev, g, seriesColours[0]);
        std::sort(plain.begin(), plain.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
        // Three plain markers and the highlighted one make up the four rows. The one at (4, 3)
        // belongs to row 1, the other 4.
        if (dots)
            COMPARE_POINTS(plain, (Points{ { 2, 1 }, { 4, 3 }, { 6, 4 } }));
        else
            QVERIFY(plain.isEmpty());
    }
}

void TestFreqPoly::ogiveRegionsForRowsInAnyOrder()
{
    // Raw data out of order, with a repeat: every row's region stands at its own value's
    // running total, carrying the row as its point.
    TabulonData3 doc;
    clearPage(doc);
    doc.options.CFPlot_ShowDots = true;
    setValues(doc, 0, { 6, 2, 4, 4 });
    // Series 3 and not 0, so that the data set number in the regions can't be right by accident.
    // Its colour is that of index 0.
    setSeries(doc, 3, TbnGraphType::cumFrequency, 0);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    TbnRegionMap map;
    draw(g, doc, dev, &map);
    COMPARE_POINTS(linesOf(dev, g, seriesColours[0]).value(0),
                   (Points{ { 0, 0 }, { 2, 1 }, { 4, 3 }, { 6, 4 }, { 10, 4 } }));
    // Indexed by row, not by rank: row 0 holds 6 and stands at the total 4, row 1 holds 2 and
    // stands at 1, and both 4s stand at 3.
    const Points at{ { 6, 4 }, { 2, 1 }, { 4, 3 }, { 4, 3 } };
    const int size = doc.options.dataSets[3].PointSize;
    QCOMPARE(map.regions.size(), 4);
    QList<int> rows;
    for (const TbnRegionRec &r : map.regions) {
        QCOMPARE(r.dataSet, 3);
        QCOMPARE(r.radius, -1);
        QCOMPARE(r.bounds.size(), QSizeF(2 * size, 2 * size));
        // Needed before the lookup in the list of four positions below.
        QVERIFY(r.point >= 0 && r.point < 4);
        rows << r.point;
        const KvPoint s = g.plane.dataToScreen(at[r.point].x(), at[r.point].y());
        // A distance of one pixel is allowed in each direction, so bounds placed on whole pixels
        // still pass.
        QVERIFY2(std::fabs(r.bounds.center().x() - s.x) <= 1 && std::fabs(r.bounds.center().y() - s.y) <= 1,
                 qPrintable(QStringLiteral("row %1").arg(r.point)));
    }
    // The order of the regions is not fixed by this test. The sorted list shows that each row has
    // exactly one region.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (QList<int>{ 0, 1, 2, 3 }));
    QCOMPARE(markersOf(dev, g, seriesColours[0]).size(), 4 + 1); // the arrowhead too
}

void TestFreqPoly::ogiveWithoutEntries()
{
    // An empty column and one whose only value is masked: the curve is its start point,
    // without a run to the right or an arrowhead, and no row takes a region.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 2, { 7 });
    // Masking takes the value out of the data, so this series has to behave like the one on the
    // empty column 5.
    doc.columns[2].setKind(0, TbnCellMasked);
    setSeries(doc, 0, TbnGraphType::cumFrequency, 5);
    setSeries(doc, 1, TbnGraphType::cumFrequency, 2);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    TbnRegionMap map;
    draw(g, doc, dev, &map);
    for (int s = 0; s < 2; ++s) {
        QCOMPARE(arrowheadsOf(dev, seriesColours[s]), 0);
        // A list with one point, or none, shows no visible curve; two points would already mean a
        // run to the right.
        for (const Points &line : linesOf(dev, g, seriesColours[s]))
            QVERIFY(line.size() <= 1);
    }
    QVERIFY(map.regions.isEmpty());
}

void TestFreqPoly::pressOnOgivePointGrabsItsRow()
{
    TabulonWidget page(true, true, 1.0);
    // The press below uses positions from the region map unchanged as widget positions, so the
    // zoom is fixed at 1.
    page.setZoom(1.0);
    TabulonData3 &doc = *page.document();
    clearPage(doc);
    // Out of order on purpose: row 1 holds the smallest value, so a region numbered by sorted
    // position would carry 0 and not 1.
    setValues(doc, 0, { 6, 2, 4 });
    setSeries(doc, 0, TbnGraphType::cumFrequency, 0);
    TbnRecordingDevice dev(QSize(600, 400));
    {
        // Rendering fills the page's region map, so it must happen before the map is read and
        // before the press. The inner block ends the painter first.
        QPainter p(&dev);
        page.render(&p, QRect(0, 0, 600, 400));
    }
    QCOMPARE(page.regionMap.regions.size(), 3);
    TbnRegionRec target;
    for (const TbnRegionRec &r : page.regionMap.regions)
        if (r.point == 1)
            target = r;
    QCOMPARE(target.point, 1);

    // The spy has to exist before the event is sent, as it records only signals emitted after its
    // creation.
    QSignalSpy grab(page.uiManager(), &TbnUiManager::grabData);
    const QPointF at = target.bounds.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers directly and returns once the press is handled, so the count can be
    // checked without running an event loop.
    QApplication::sendEvent(&page, &press);
    QCOMPARE(grab.count(), 1);
    const TbnRegionRec grabbed = grab.at(0).at(0).value<TbnRegionRec>();
    QCOMPARE(grabbed.dataSet, 0);
    QCOMPARE(grabbed.point, 1);
    // Ends the press, so the page isn't left with a button held down when it is destroyed. The set
    // of held buttons is empty, because the released one no longer counts.
    QMouseEvent up(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &up);
}

void TestFreqPoly::renderedPolygonSurvivesRoundTrip()
{
    TabulonCollection source;
    // Allocated on the heap because the collection takes it over; it goes away with
    // deleteAllGraphics at the end.
    auto *page = new TabulonWidget(true, true, 1.0);
    page->setZoom(1.0);
    source.addGraphic(page);
    TabulonData3 &doc = *page->document();
    clearPage(doc);
    // Classes of 10 from 5: vertices (10, 1), (20, 2), (30, 1), ends at 0 and 40.
    setValues(doc, 0, { 10, 20, 20, 30 });
    doc.options.Histogram_Width = 10;
    setSeries(doc, 0, TbnGraphType::freqPolygon, 0);
    // An opaque fill isn't blended with the white background, so a pixel can be compared with the
    // exact series colour.
    doc.options.dataSets[0].Transparency = 255; // the fill in the pen's own colour
    const QImage before = renderImage(page);

    // The fill lies under the line, not beyond the ends where the polygon meets the axis.
    auto *plane = dynamic_cast<TabulonGraphPlane *>(page->renderer());
    QVERIFY(plane);
    const auto pixel = [&](double x, double y) {
        const KvPoint s = plane->plane.dataToScreen(x, y);
        return before.pixelColor(tbnTruncToInt(s.x), tbnTruncToInt(s.y)).rgb();
    };
    const QRgb fill = seriesColours[0].rgb();
    QCOMPARE(pixel(20, 1.5), fill);
    QCOMPARE(pixel(10, 0.5), fill);
    // At 35 the line has come down halfway from (30, 1) to (40, 0), to 0.5, so 0.3 lies in the
    // fill.
    QCOMPARE(pixel(35, 0.3), fill);
    // The range goes from 10 - 15 = -5 to 30 + 15 = 45, so -3 and 43 are within the plane but
    // outside the ends at 0 and 40. At 15 the line is at 1.5, so 1.8 in the last check lies above
    // it.
    QVERIFY(pixel(-3, 0.3) != fill);
    QVERIFY(pixel(43, 0.3) != fill);
    QVERIFY(pixel(15, 1.8) != fill);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Writer and reader must set the same stream version, since it decides how Qt types are
        // laid out in the bytes.
        out.setVersion(QDataStream::Qt_4_6);
        out << source;
    }
    TabulonCollection target;
    {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_6);
        in >> target;
        // A status other than Ok would mean that the reader ran past the data or met invalid
        // content; the page could then be incomplete without any other sign.
        QCOMPARE(in.status(), QDataStream::Ok);
    }
    QCOMPARE(target.count(), 1);
    // Sets the zoom as it was for the first image, so the comparison doesn't depend on whether the
    // stream carries it.
    target.pageAt(0)->setZoom(1.0);
    const QImage after = renderImage(target.pageAt(0));
    // Compares every pixel, so an option that is lost in the stream and affects the drawing shows
    // up here without being named.
    QCOMPARE(after, before);
    source.deleteAllGraphics();
    target.deleteAllGraphics();
}

// Supplies main with the application object that widgets and text drawing need. The test class is
// declared in a source file and not in a header, so its moc output has to be included after it.
QTEST_MAIN(TestFreqPoly)
#include "tst_freqpoly.moc"
