/*
 * Checks how scatter, line and residual graphs come out on a page, by painting into a device that
 * records each call and then reading back lines, polylines, markers and hit regions. The usual
 * test fills a document, sets up its series, calls draw and picks the recorded items out by kind,
 * colour and pen style; screen positions are turned back into data values and compared with
 * numbers worked out by hand. Other tests call computeExtents or the formula functions directly.
 * No document or plane is kept between tests. The last test renders a whole widget, reopens its
 * page and compares both pictures.
 */
#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "kvgraphextents.h"
#include "kvutilities.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbngclinegraph.h"
#include "tbngcpointseries.h"
#include "tbngcresidualsgraph.h"
#include "tbngcscattergraph.h"
#include "tbnpointgraphpage.h"
#include "tbngraphtestdata.h"
#include "tbncolumncells.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"

using namespace TbnPointPage;

using Model = std::function<double(double)>;
// A data column can hold a std::function only as a registered metatype: QtTest stores and fetches
// the curveOfEveryModel functions through the type system that QVariant uses.
Q_DECLARE_METATYPE(Model)

namespace {

// Stands where a column index is expected and makes the series take the row numbers 1, 2, 3, ...
// instead of a column's cells, so the point of row r has the value r + 1 there.
constexpr int Row = TabulonData3::RowNumberColumn;

} // namespace

// QtTest runs the private slots in the order they are declared, and takes a slot ending in _data
// as the table for the slot of the same name without that ending. A failed QCOMPARE or QVERIFY
// leaves the function it stands in, which is why sizes are compared before the lists are indexed.
class TestScatterLine : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before every test function and again before each data row of one, so the
    // clearing is repeated between the rows of a table and not just once per program.
    void init() { TbnTest::clearSettings(); }

    void factoryMakesTheComponents();
    void hitSquares_data();
    void hitSquares();
    void regressionModelOutsideTheSevenIsLinear();

    // Scatter graph
    void scatterRowsThatTakePart_data();
    void scatterRowsThatTakePart();
    void scatterExtents_data();
    void scatterExtents();
    void curveOfEveryModel_data();
    void curveOfEveryModel();
    void curveStartsJustRightOfZero();
    void curveLeavesThePlaneAndComesBack();
    void curveOfMillionthsCrossesThePlane();
    void curveOnALogarithmicAxis();
    void curveAgainstTheRowNumbers();
    void residualLinesToTheCurve();
    void residualLinesEndAtThePlane_data();
    void residualLinesEndAtThePlane();
    void highlightedCellsInEitherColumn();
    void hiddenAndIgnoredSeries();

    // Line graph
    void overlayFormulaTexts();
    void lineGapsAndFillGaps_data();
    void lineGapsAndFillGaps();
    void lineWithoutLineOrMarkersKeepsRegions_data();
    void lineWithoutLineOrMarkersKeepsRegions();
    void movingAverageValues();
    void noStaleOverlayFromAnotherPage();
    void lineUnderCategoryLabels();
    void lineExtents();
    void lineHighlightedRow();

    // Residual graph
    void residualRangeAndStems_data();
    void residualRangeAndStems();
    void residualsAgainstTheRowNumbers();
    void residualsWithoutColumns();

    // Short names a page holds
    void drawingIgnoresStoredShortNames_data();
    void drawingIgnoresStoredShortNames();

    // The page as the screen shows it
    void roundTripDrawsTheSamePicture_data();
    void roundTripDrawsTheSamePicture();
};

// The components exist once draw has been through the series, so they are asked for afterwards.
// qobject_cast gives null for an object of another class, which makes each check one of the
// component's type and not just of its presence.
void TestScatterLine::factoryMakesTheComponents()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3 });
    setValues(doc, 1, { 2, 4, 5 });
    setSeries(doc, 0, TbnGraphType::lineGraph, 0);
    setSeries(doc, 1, TbnGraphType::scattergraph, 0, 1);
    setSeries(doc, 2, TbnGraphType::residualsGraph, 0, 1);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QVERIFY(qobject_cast<TbnGCLineGraph *>(g.component(0)));
    QVERIFY(qobject_cast<TbnGCScatterGraph *>(g.component(1)));
    QVERIFY(qobject_cast<TbnGCResidualsGraph *>(g.component(2)));
    // Three points each.
    QCOMPARE(map.regions.size(), 9);
}

// A negative size turns the square inside out before it is normalised: for 10 and size -2 the
// corner is 10 + 2 = 12 and the side -4, which covers 8 to 12 and so equals the square at 8 with
// side 4. In the far row the corner stops at the ends of int while the side stays 10, which a
// QRectF can hold because its numbers are doubles.
void TestScatterLine::hitSquares_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("size");
    QTest::addColumn<QRectF>("square");

    // The corner is truncated toward zero, the sides stay 2 * size.
    QTest::newRow("inside") << 10.7 << 20.2 << 5 << QRectF(5, 15, 10, 10);
    // Tells truncation from rounding down: 2.5 - 5 = -2.5 becomes -2, where rounding down would
    // give -3.
    QTest::newRow("corner left of zero") << 2.5 << 3.0 << 5 << QRectF(-2, -2, 10, 10);
    QTest::newRow("whole pixels") << 100.0 << 50.0 << 3 << QRectF(97, 47, 6, 6);
    // A square without area still keeps its place: 7.9 and 8.1 are truncated to 7 and 8.
    QTest::newRow("size 0") << 7.9 << 8.1 << 0 << QRectF(7, 8, 0, 0);
    // A negative size (a damaged record) still gives a normalised square.
    QTest::newRow("negative size") << 10.0 << 10.0 << -2 << QRectF(8, 8, 4, 4);
    // Far away: the corner saturates instead of overflowing.
    QTest::newRow("far") << 1e12 << -1e12 << 5 << QRectF(INT_MAX, INT_MIN, 10, 10);
}

void TestScatterLine::hitSquares()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(int, size);
    QFETCH(QRectF, square);
    QCOMPARE(TbnPointSeries::hitSquare(KvPoint(x, y), size), square);
}

void TestScatterLine::regressionModelOutsideTheSevenIsLinear()
{
    // The numbers 0 to 6 come back as they are. Anything else, just above, below zero or at the
    // end of int, becomes 0, the straight line, so a fit or a formula built from the result gets a
    // model it knows.
    for (int m = 0; m <= 6; ++m)
        QCOMPARE(TbnPointSeries::regressionModel(m), m);
    QCOMPARE(TbnPointSeries::regressionModel(7), 0);
    QCOMPARE(TbnPointSeries::regressionModel(-1), 0);
    QCOMPARE(TbnPointSeries::regressionModel(INT_MAX), 0);
}

// ---- Scatter graph -----------------------------------------------------------------------

void TestScatterLine::scatterRowsThatTakePart_data()
{
    // A maskedColumn of -1 means that no cell is masked. The rows are zero-based, and a row is
    // listed when both its x and its y hold an unmasked number; one missing or masked half is
    // enough to drop the pair.
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<int>("maskedColumn");
    QTest::addColumn<int>("maskedRow");
    QTest::addColumn<QList<int>>("rows");

    const double e = none();
    QTest::newRow("all") << QList<double>{ 1, 2, 3, 4 } << QList<double>{ 2, 4, 6, 8 } << -1 << -1
                         << QList<int>{ 0, 1, 2, 3 };
    QTest::newRow("empty y") << QList<double>{ 1, 2, 3, 4 } << QList<double>{ 2, e, 6, 8 } << -1 << -1
                             << QList<int>{ 0, 2, 3 };
    QTest::newRow("empty x") << QList<double>{ 1, e, 3, 4 } << QList<double>{ 2, 4, 6, 8 } << -1 << -1
                             << QList<int>{ 0, 2, 3 };
    QTest::newRow("masked x") << QList<double>{ 1, 2, 3, 4 } << QList<double>{ 2, 4, 6, 8 } << 0 << 1
                              << QList<int>{ 0, 2, 3 };
    QTest::newRow("masked y") << QList<double>{ 1, 2, 3, 4 } << QList<double>{ 2, 4, 6, 8 } << 1 << 2
                              << QList<int>{ 0, 1, 3 };
    // Rows beyond the x column's last row never draw, whatever y holds there.
    QTest::newRow("y longer than x") << QList<double>{ 1, 2 } << QList<double>{ 2, 4, 6, 8 } << -1 << -1
                                     << QList<int>{ 0, 1 };
    QTest::newRow("x longer than y") << QList<double>{ 1, 2, 3, 4 } << QList<double>{ 2, 4 } << -1 << -1
                                     << QList<int>{ 0, 1 };
}

void TestScatterLine::scatterRowsThatTakePart()
{
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, ys);
    QFETCH(int, maskedColumn);
    QFETCH(int, maskedRow);
    QFETCH(QList<int>, rows);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, xs);
    setValues(doc, 1, ys);
    if (maskedColumn >= 0)
        setKind(doc, maskedColumn, maskedRow, TbnCellMasked);
    // The fixed scales hold every number in the table, those of the unpaired rows too (y reaches 8
    // of 10), so a row that is absent from the picture was dropped for its cells and not for lying
    // off the scale.
    fixAxes(doc, 0, 5, 0, 10);
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    doc.options.ScatterGraph_JoinDots = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    // One region and one marker per row that takes part, in row order.
    QCOMPARE(regionRows(map), rows);
    QCOMPARE(markers(dev).size(), rows.size());
    // The region carries the row of the document, not the position among the drawn points. With
    // row 1 empty the second region has point 2, so xs and ys can be indexed with it directly. The
    // side of 10 is twice the point size of 5.
    for (const TbnRegionRec &r : map.regions) {
        QCOMPARE(r.dataSet, 0);
        QCOMPARE(r.radius, -1);
        QCOMPARE(r.bounds.width(), 10.0);
        QCOMPARE(r.bounds.height(), 10.0);
        QVERIFY(centredOn(g, r, xs[r.point], ys[r.point]));
    }

    // The joining line runs from each row that takes part to the next, skipping the
    // others without a break.
    const QVector<TbnRecordedItem> joins = drawnWith(dev, TbnRecordedItem::Line, seriesColour, Qt::SolidLine);
    // One line fewer than points: for the rows 0, 2, 3 there are two, from 0 to 2 and from 2 to 3.
    // The solid pen and the line kind keep them apart from the markers, which are recorded as
    // ellipses.
    QCOMPARE(joins.size(), rows.size() - 1);
    for (int i = 0; i + 1 < rows.size(); ++i) {
        const QLineF l = joins[i].mappedLine();
        const QPointF a = dataOf(g, l.p1());
        const QPointF b = dataOf(g, l.p2());
        QVERIFY(near(a.x(), xs[rows[i]], 0.02) && near(a.y(), ys[rows[i]], 0.05));
        QVERIFY(near(b.x(), xs[rows[i + 1]], 0.02) && near(b.y(), ys[rows[i + 1]], 0.05));
    }
}

// In the first row-number case row 4 is masked, so the last y that counts stands in row 3: x ends
// at 3 + 1 = 4, and the masked 9 does not raise yMax above 7. In the case with gaps the last
// number is in row 5, which gives 6 although the column holds just two numbers.
void TestScatterLine::scatterExtents_data()
{
    QTest::addColumn<int>("xColumn");
    QTest::addColumn<int>("yColumn");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<int>("maskedRowOfY");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<double>>("range"); // xMin, xMax, yMin, yMax

    const double e = none();
    QTest::newRow("two columns") << 0 << 1 << QList<double>{ 1, 5, 3 } << QList<double>{ 10, -2, 4 } << -1 << true
                                 << QList<double>{ 1, 5, -2, 10 };
    // The row numbers as x: from 1 to the row after y's last unmasked number.
    QTest::newRow("row numbers as x") << Row << 1 << QList<double>{} << QList<double>{ 3, 4, 7, 5, 9 } << 4 << true
                                      << QList<double>{ 1, 4, 3, 7 };
    // Empty rows in y: the axis still reaches the row of its last number (the x of
    // that point), not the count of its cells.
    QTest::newRow("row numbers as x, gaps") << Row << 1 << QList<double>{} << QList<double>{ 3, e, e, e, e, 8 } << -1
                                            << true << QList<double>{ 1, 6, 3, 8 };
    QTest::newRow("row numbers as y") << 0 << Row << QList<double>{ 2, 4, 6 } << QList<double>{} << -1 << true
                                      << QList<double>{ 2, 6, 1, 3 };
    // A y column without an unmasked number adds nothing.
    QTest::newRow("no y values") << 0 << 1 << QList<double>{ 1, 2 } << QList<double>{ 5 } << 0 << false
                                 << QList<double>{};
}

void TestScatterLine::scatterExtents()
{
    QFETCH(int, xColumn);
    QFETCH(int, yColumn);
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, ys);
    QFETCH(int, maskedRowOfY);
    QFETCH(bool, valid);
    QFETCH(QList<double>, range);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, xs);
    setValues(doc, 1, ys);
    if (maskedRowOfY >= 0)
        setKind(doc, 1, maskedRowOfY, TbnCellMasked);
    setSeries(doc, 0, TbnGraphType::scattergraph, xColumn, yColumn);

    // The component is used without a plane. computeExtents reports twice, into the extents handed
    // in and into the component's own local, and both must agree on whether there was anything to
    // measure.
    TbnGCScatterGraph c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    QCOMPARE(e.valid, valid);
    QCOMPARE(c.local.valid, valid);
    if (!valid) {
        // With nothing to measure the extents handed in keep their unset minimum, so a series
        // without values does not pull the range of the page towards a made-up number. The return
        // is needed because range is empty in this case and must not be indexed.
        QCOMPARE(e.xMin, KvGraphExtents::UnsetMin);
        return;
    }
    QCOMPARE(e.xMin, range[0]);
    QCOMPARE(e.xMax, range[1]);
    QCOMPARE(e.yMin, range[2]);
    QCOMPARE(e.yMax, range[3]);
}

// The y scales are wide enough for the curves over x from 0 to 8, so nearly all samples stay on
// the plane. The logarithm is lowest at the first sample, 1 + 2 ln 0.0001 = about -17.4, above the
// -20 of its axis. The reciprocal does leave it: 1 + 2 / x passes 10 left of x = 0.222, and those
// samples are missing from its curve.
void TestScatterLine::curveOfEveryModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<Model>("f");

    // Data lying exactly on the model: the fit gives the model back, so every sample
    // of the curve lies on it.
    QTest::newRow("linear") << 0 << 0.0 << 30.0 << Model([](double x) { return 2 + 3 * x; });
    QTest::newRow("quadratic") << 1 << 0.0 << 50.0 << Model([](double x) { return 1 + x + 0.5 * x * x; });
    QTest::newRow("power") << 2 << 0.0 << 50.0 << Model([](double x) { return 2 * std::pow(x, 1.5); });
    QTest::newRow("exponential") << 3 << 0.0 << 80.0 << Model([](double x) { return 3 * std::exp(0.4 * x); });
    QTest::newRow("logarithmic") << 4 << -20.0 << 10.0 << Model([](double x) { return 1 + 2 * std::log(x); });
    QTest::newRow("median-median") << 5 << 0.0 << 30.0 << Model([](double x) { return 2 + 3 * x; });
    QTest::newRow("reciprocal") << 6 << 0.0 << 10.0 << Model([](double x) { return 1 + 2 / x; });
    // A model number no fit knows (a damaged document) is drawn as the straight line.
    QTest::newRow("damaged model") << 9 << 0.0 << 30.0 << Model([](double x) { return 2 + 3 * x; });
}

void TestScatterLine::curveOfEveryModel()
{
    QFETCH(int, model);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(Model, f);

    TabulonData3 doc;
    clearPage(doc);
    QList<double> xs, ys;
    // x starts at 1 because the logarithm and the reciprocal have no value at 0. Seven points lie
    // exactly on the function, so the fit has no residue that could blur the comparison.
    for (int i = 1; i <= 7; ++i) {
        xs << i;
        ys << f(i);
    }
    setValues(doc, 0, xs);
    setValues(doc, 1, ys);
    fixAxes(doc, 0, 8, yMin, yMax);
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    ds.ShowLine = true;
    ds.RegressionModel = model;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    const QVector<TbnRecordedItem> curves = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::SolidLine);
    QCOMPARE(curves.size(), 1);
    const QPolygonF pts = curves[0].mappedPoints();
    // The count is given as a range, since it depends on the model. With a step of 8 / 200 = 0.04
    // the reciprocal loses its samples up to 0.2001 and starts at 0.2401, while the straight line
    // keeps all its samples.
    QVERIFY2(pts.size() > 100, qPrintable(QString::number(pts.size())));
    QVERIFY(pts.size() <= TbnGCScatterGraph::CurveSamples);
    // The test does not repeat the sampling: it reads x back from the drawn point, works out f
    // there and asks whether the drawn height fits to half a pixel. Any sample position is
    // accepted as long as the point lies on the model and on the scales.
    for (const QPointF &p : pts) {
        const double x = dataOf(g, p).x();
        const double y = f(x);
        QVERIFY(x > 0 && x < 8);
        QVERIFY(y >= yMin && y <= yMax);
        const KvPoint expected = g.plane.dataToScreen(x, y);
        QVERIFY2(near(p.y(), expected.y, 0.5),
                 qPrintable(QStringLiteral("x %1: y at %2, expected %3").arg(x).arg(p.y()).arg(expected.y)));
    }
    // The markers are drawn over the curve.
    QCOMPARE(map.regions.size(), 7);
}

void TestScatterLine::curveStartsJustRightOfZero()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3, 4 });
    setValues(doc, 1, { 5, 8, 11, 14 }); // y = 2 + 3x
    fixAxes(doc, 0, 10, 0, 40);
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1).ShowLine = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    // Samples at 0.0001 + i * 0.05 for i = 0 to 199: all 200 lie on the plane.
    const QVector<double> xs = TbnGCScatterGraph::curveSamples(&g.plane);
    // Checks the sampling by itself first, so that a failure further down points to the drawing.
    // The small offset of 0.0001 keeps the first sample off x = 0, where the logarithmic and
    // reciprocal models have no value.
    QCOMPARE(xs.size(), 200);
    QCOMPARE(xs.first(), 0.0001);
    QVERIFY(near(xs[1], 0.0501, 1e-12));
    QVERIFY(near(xs.last(), 0.0001 + 199 * 0.05, 1e-9));

    const QVector<TbnRecordedItem> curves = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::SolidLine);
    QCOMPARE(curves.size(), 1);
    const QPolygonF pts = curves[0].mappedPoints();
    QCOMPARE(pts.size(), 200);
    // The fit is y = 2 + 3x, so the first sample gives 2 + 3 * 0.0001 = 2.0003. The last, 0.0001 +
    // 199 * 0.05 = 9.9501, gives about 31.85, still below the top of 40, which is why none of the
    // 200 is left out.
    const KvPoint first = g.plane.dataToScreen(0.0001, 2.0003);
    QVERIFY(near(pts.first().x(), first.x, 1e-6));
    QVERIFY(near(pts.first().y(), first.y, 1e-6));
    const KvPoint last = g.plane.dataToScreen(9.9501, 2 + 3 * 9.9501);
    QVERIFY(near(pts.last().x(), last.x, 1e-6));
    QVERIFY(near(pts.last().y(), last.y, 1e-6));
}

// Data of millionths on automatic axes that start at 0: the curve still starts just
// right of 0, within the axis's first two hundredth, and runs to its far end.
void TestScatterLine::curveOfMillionthsCrossesThePlane()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 0.000012, 0.000025, 0.00005, 0.000087 });
    setValues(doc, 1, { 0.000022, 0.000035, 0.00006, 0.000097 }); // y = x + 0.00001
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1).ShowLine = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    const double lo = g.plane.xScaleMin();
    const double hi = g.plane.axisX->scaleMax();
    QCOMPARE(lo, 0.0);
    // This makes the case worth testing: the whole axis is shorter than 0.0001, so a first sample
    // at that fixed distance from 0 would lie beyond the right end and leave no curve at all. The
    // offset has to shrink with the axis.
    QVERIFY(hi > 0.000087 && hi < 0.0001);

    const QVector<TbnRecordedItem> curves = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::SolidLine);
    QCOMPARE(curves.size(), 1);
    const QPolygonF pts = curves[0].mappedPoints();
    // One sample step, here less than 0.0001 / 200 = 5e-7. The curve may begin and end up to two
    // steps inside the axis, but has to begin right of its lower end.
    const double step = (hi - lo) / 200;
    const QPointF first = dataOf(g, pts.first());
    const QPointF last = dataOf(g, pts.last());
    QVERIFY2(first.x() > lo && first.x() < lo + 2 * step, qPrintable(QString::number(first.x())));
    QVERIFY2(last.x() > hi - 2 * step, qPrintable(QString::number(last.x())));
    for (const QPointF &p : pts) {
        const QPointF v = dataOf(g, p);
        QVERIFY(near(v.y(), v.x() + 0.00001, 5e-7)); // a pixel or two
    }
}

void TestScatterLine::curveLeavesThePlaneAndComesBack()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { -3, -2, -1, 0, 1, 2, 3 });
    setValues(doc, 1, { 9, 4, 1, 0, 1, 4, 9 }); // y = x²
    // Samples x = -5 + 0.05 i; the plane holds 2 <= y <= 10, that is
    // 1.45 <= |x| <= 3.15 on the sample grid: 35 samples on each side.
    fixAxes(doc, -5, 5, 2, 10);
    // The model must be the quadratic: the data are symmetric about x = 0, so a straight line
    // fitted to them would be level and would not leave the plane and return.
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    ds.ShowLine = true;
    ds.RegressionModel = Tbn_REG_QUAD;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    const QVector<TbnRecordedItem> curves = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::SolidLine);
    QCOMPARE(curves.size(), 1);
    const QPolygonF pts = curves[0].mappedPoints();
    // 35 samples on the left and 35 on the right, in one polyline: samples off the plane are left
    // out without ending the curve. Points 0 to 34 are the left branch and 35 to 69 the right one,
    // so the gap lies between points 34 and 35.
    QCOMPARE(pts.size(), 70);
    // One straight piece crosses the gap from x = -1.45 to x = 1.45.
    QVERIFY(near(dataOf(g, pts[34]).x(), -1.45, 0.02));
    QVERIFY(near(dataOf(g, pts[35]).x(), 1.45, 0.02));
    QVERIFY(near(dataOf(g, pts.first()).x(), -3.15, 0.02));
    QVERIFY(near(dataOf(g, pts.last()).x(), 3.15, 0.02));
    // Only the rows on the plane's scales can be grabbed: y = 9, 4, 4, 9. The three
    // below y = 2 are not drawn, so they are not put on the x axis either.
    QCOMPARE(map.regions.size(), 4);
}

void TestScatterLine::curveOnALogarithmicAxis()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 10, 100, 1000 });
    QList<double> ys;
    for (double x : { 1.0, 10.0, 100.0, 1000.0 })
        ys << 1 + 2 * std::log(x);
    setValues(doc, 1, ys);
    // The last argument asks for a logarithmic scale; the check after drawing makes sure the plane
    // really took it, as the expected samples would be wrong on a linear axis.
    fixAxis(doc.options.plane.xAxis, 1, 1000, true);
    fixAxis(doc.options.plane.yAxis, 0, 20);
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    ds.ShowLine = true;
    ds.RegressionModel = Tbn_REG_LN;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QVERIFY(g.plane.axisX->logScale);

    // Evenly along the axis: x = 10^u for u = 3i / 200.
    const QVector<double> xs = TbnGCScatterGraph::curveSamples(&g.plane);
    // The three decades from 1 to 1000 are cut into 200 equal steps of the exponent: the first
    // sample is 10^0 = 1, the last 10^2.985, about 966. The tolerance grows with the sample, since
    // one fixed number could not suit both ends. No offset is needed at the start, because a
    // logarithmic axis does not reach 0.
    QCOMPARE(xs.size(), 200);
    for (int i = 0; i < xs.size(); ++i)
        QVERIFY(near(xs[i], std::pow(10.0, 3.0 * i / 200), 1e-9 * xs[i]));

    const QVector<TbnRecordedItem> curves = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::SolidLine);
    QCOMPARE(curves.size(), 1);
    const QPolygonF pts = curves[0].mappedPoints();
    QCOMPARE(pts.size(), 200);
    // Equal steps of the exponent are equal distances on a logarithmic axis, so the first distance
    // serves as the measure for the others. Samples spaced evenly in x would crowd together
    // towards the right end instead.
    const double step = pts[1].x() - pts[0].x();
    QVERIFY(step > 0);
    for (int i = 1; i < pts.size(); ++i) {
        QVERIFY(near(pts[i].x() - pts[i - 1].x(), step, 1e-6));
        const double x = std::pow(10.0, 3.0 * i / 200);
        QVERIFY(near(pts[i].y(), g.plane.dataToScreen(x, 1 + 2 * std::log(x)).y, 1e-6));
    }
}

void TestScatterLine::curveAgainstTheRowNumbers()
{
    // The row numbers 1, 2, 3, ... as x: y = 4 + 2x.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 1, { 6, 8, 10, 12, 14 });
    fixAxes(doc, 0, 6, 0, 20);
    setSeries(doc, 0, TbnGraphType::scattergraph, Row, 1).ShowLine = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    // The row-number column runs to row 9999: the points stop with y.
    QCOMPARE(regionRows(map), (QList<int>{ 0, 1, 2, 3, 4 }));
    // Row r stands at x = r + 1, so the model 4 + 2x becomes 4 + 2(r + 1) = 6 + 2r when written
    // with the zero-based row.
    for (const TbnRegionRec &r : map.regions)
        QVERIFY(centredOn(g, r, r.point + 1, 6 + 2 * r.point));
    const QVector<TbnRecordedItem> curves = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::SolidLine);
    QCOMPARE(curves.size(), 1);
    for (const QPointF &p : curves[0].mappedPoints()) {
        const double x = dataOf(g, p).x();
        QVERIFY(near(p.y(), g.plane.dataToScreen(x, 4 + 2 * x).y, 0.5));
    }
}

void TestScatterLine::residualLinesToTheCurve()
{
    // x 1..4, y 1, 3, 2, 4: the least-squares line is y = 0.5 + 0.8x, fitted values
    // 1.3, 2.1, 2.9, 3.7.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3, 4 });
    setValues(doc, 1, { 1, 3, 2, 4 });
    fixAxes(doc, 0, 5, 0, 5);
    // Residual lines do not depend on the curve being shown: ShowLine is not set here, yet the fit
    // is computed and the lines end on it. The checks at the end of the test make sure that
    // neither the curve nor a joining line comes along.
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1).ShowResiduals = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    const double fitted[4] = { 1.3, 2.1, 2.9, 3.7 };
    const double observed[4] = { 1, 3, 2, 4 };
    // The dotted pen marks the residual lines. The order of the ends is part of the check: the
    // first point is the observed value, the second the fitted one, so row 1 runs from 3 to 2.1
    // and row 2 from 2 to 2.9.
    const QVector<TbnRecordedItem> lines = drawnWith(dev, TbnRecordedItem::Line, seriesColour, Qt::DotLine);
    QCOMPARE(lines.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QLineF l = lines[i].mappedLine();
        const QPointF from = dataOf(g, l.p1());
        const QPointF to = dataOf(g, l.p2());
        QVERIFY(near(from.x(), i + 1, 0.01) && near(to.x(), i + 1, 0.01));
        QVERIFY(near(from.y(), observed[i], 0.01));
        QVERIFY(near(to.y(), fitted[i], 0.01));
    }
    // No curve, no joining line.
    QCOMPARE(drawnWith(dev, TbnRecordedItem::Polyline, seriesColour).size(), 0);
    QCOMPARE(drawnWith(dev, TbnRecordedItem::Line, seriesColour, Qt::SolidLine).size(), 0);
}

void TestScatterLine::residualLinesEndAtThePlane_data()
{
    // The residual lines are cut at the ends of the y scale, whichever of their two ends lies
    // outside. Fitted 4.6 on a scale ending at 4.3 ends at 4.3; observed 4 on one ending at 3.8
    // starts at 3.8; with both above the top the row has no line. A line outside in x is dropped
    // whole, as it is vertical and has no part within the scale.
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<double>("yMin");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<double>("xMax");
    // Per row: the data y where the residual line starts and where it ends; NaN for
    // a row without one.
    QTest::addColumn<QList<double>>("from");
    QTest::addColumn<QList<double>>("to");

    // x 0..3, y 0, 2, 4, 4: mean x 1.5, mean y 2.5, Sxx 5, Sxy 3.75 + 0.25 + 0.75 + 2.25 = 7,
    // so y = 0.4 + 1.4x, fitted 0.4, 1.8, 3.2, 4.6.
    QTest::newRow("fitted above the top") << QList<double>{ 0, 2, 4, 4 } << -0.3 << 4.3 << false << 3.5
                                          << QList<double>{ 0, 2, 4, 4 } << QList<double>{ 0.4, 1.8, 3.2, 4.3 };
    // Observed above the top too: the line of row 3 lies wholly above the plane, that
    // of row 2 starts at the top.
    QTest::newRow("observed above the top") << QList<double>{ 0, 2, 4, 4 } << -0.3 << 3.8 << false << 3.5
                                            << QList<double>{ 0, 2, 3.8, none() }
                                            << QList<double>{ 0.4, 1.8, 3.2, none() };
    // y 10, 10, 12, 14: mean y 11.5, Sxy 2.25 + 0.75 + 0.25 + 3.75 = 7, so y = 9.4 + 1.4x,
    // fitted 9.4, 10.8, 12.2, 13.6. The axis from 9.7 is broken below its scale.
    QTest::newRow("fitted below a broken axis") << QList<double>{ 10, 10, 12, 14 } << 9.7 << 14.0 << true << 3.5
                                                << QList<double>{ 10, 10, 12, 14 }
                                                << QList<double>{ 9.7, 10.8, 12.2, 13.6 };
    // x typed to end at 2.5: row 3 (x 3) lies beyond it, so it has neither marker nor
    // residual line, which would stand where x reads no value.
    QTest::newRow("x beyond the right end") << QList<double>{ 0, 2, 4, 4 } << -0.3 << 4.3 << false << 2.5
                                            << QList<double>{ 0, 2, 4, none() }
                                            << QList<double>{ 0.4, 1.8, 3.2, none() };
}

void TestScatterLine::residualLinesEndAtThePlane()
{
    QFETCH(QList<double>, ys);
    QFETCH(double, yMin);
    QFETCH(double, yMax);
    QFETCH(bool, broken);
    QFETCH(double, xMax);
    QFETCH(QList<double>, from);
    QFETCH(QList<double>, to);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 0, 1, 2, 3 });
    setValues(doc, 1, ys);
    fixAxis(doc.options.plane.xAxis, -0.5, xMax);
    fixAxis(doc.options.plane.yAxis, yMin, yMax);
    doc.options.plane.yAxis.AllowBreakScale = broken;
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1).ShowResiduals = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // Allowing a break does not by itself mean that the axis has one. Without this check the
    // broken row of the table could pass as an ordinary case.
    QCOMPARE(g.plane.axisY->broken, broken);

    // The lines carry no row number, so the rows expected to have one are collected in order and
    // paired with the recorded lines by position. The count has to agree first, or a single
    // missing line would shift all the pairs after it.
    QList<int> rows;
    for (int r = 0; r < 4; ++r)
        if (!std::isnan(from[r]))
            rows << r;
    const QVector<TbnRecordedItem> lines = drawnWith(dev, TbnRecordedItem::Line, seriesColour, Qt::DotLine);
    QCOMPARE(lines.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const QLineF l = lines[i].mappedLine();
        // Compared on the screen: beyond the scale, screen positions no longer stand
        // for values in proportion.
        const KvPoint start = g.plane.dataToScreen(r, from[r]);
        const KvPoint end = g.plane.dataToScreen(r, to[r]);
        QVERIFY2(near(l.x1(), start.x, 0.5) && near(l.x2(), end.x, 0.5), qPrintable(QString::number(r)));
        QVERIFY2(near(l.y1(), start.y, 0.5), qPrintable(QStringLiteral("row %1 starts at %2, not %3")
                                                           .arg(r).arg(l.y1()).arg(start.y)));
        QVERIFY2(near(l.y2(), end.y, 0.5), qPrintable(QStringLiteral("row %1 ends at %2, not %3")
                                                         .arg(r).arg(l.y2()).arg(end.y)));
    }
    // A point keeps its marker while its y lies on the scale: the two observed at 4,
    // above a scale ending at 3.8, have none (and no place on the x axis's name).
    int onScale = 0;
    // A marker depends on the observed point alone, not on the fitted end. With the top at 3.8 the
    // rows 0 and 1 remain (y 0 and 2), so two regions, although row 2 still has a residual line.
    // With x ending at 2.5 the rows 0 to 2 remain, so three.
    for (int r = 0; r < ys.size(); ++r)
        onScale += ys[r] >= yMin && ys[r] <= yMax && r <= xMax ? 1 : 0;
    QCOMPARE(map.regions.size(), onScale);
}

void TestScatterLine::highlightedCellsInEitherColumn()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3, 4 });
    setValues(doc, 1, { 2, 4, 6, 8 });
    // One highlighted cell in x (row 1) and one in y (row 3), in different rows: either of them
    // has to be enough to highlight the point.
    setKind(doc, 0, 1, TbnCellHighlighted);
    setKind(doc, 1, 3, TbnCellHighlighted);
    fixAxes(doc, 0, 5, 0, 10);
    setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    const QVector<TbnRecordedItem> plain = drawnWith(dev, TbnRecordedItem::Ellipse, seriesColour);
    const QVector<TbnRecordedItem> highlighted = drawnWith(dev, TbnRecordedItem::Ellipse, highlightColour);
    // The colour separates the markers: rows 0 and 2 are plain, rows 1 and 3 highlighted. They are
    // recorded in row order, so the first highlighted one stands at x = 2 and the second at x = 4.
    QCOMPARE(plain.size(), 2);
    QCOMPARE(highlighted.size(), 2);
    // Highlighted markers take the highlight size (7 against 5).
    QVERIFY(highlighted[0].rect.width() > plain[0].rect.width());
    QVERIFY(near(dataOf(g, highlighted[0].mappedRect().center()).x(), 2, 0.02));
    QVERIFY(near(dataOf(g, highlighted[1].mappedRect().center()).x(), 4, 0.02));
    // The hit squares stay 2 * PointSize wide whatever the marker.
    for (const TbnRegionRec &r : map.regions)
        QCOMPARE(r.bounds.width(), 10.0);
}

void TestScatterLine::hiddenAndIgnoredSeries()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3 });
    setValues(doc, 1, { 20, 40, 60 });
    // A reference into the document, so the flags changed further down take effect in the next
    // draw without setting up the series again.
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::scattergraph, 0, 1);
    ds.ShowLine = true;

    // Hidden: its range counts, nothing is drawn or registered.
    ds.hideGraph = true;
    {
        TabulonGraphPlane g;
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        draw(g, doc, dev, map);
        // The hidden series still sets the range of the page, so the axes keep their scale when a
        // series is hidden or shown.
        QCOMPARE(g.extents.yMax, 60.0);
        QVERIFY(map.regions.isEmpty());
        // Something has to be recorded, the axes for instance; otherwise the checks for no markers
        // and no curve would also pass on a drawing that never took place.
        QVERIFY(dev.items().size() > 0);
        QCOMPARE(markers(dev).size(), 0);
        QCOMPARE(drawnWith(dev, TbnRecordedItem::Polyline, seriesColour).size(), 0);

        // drawOverAxes called directly still draws nothing for it.
        TbnGCScatterGraph c;
        // A component of its own, not the plane's, so the test reaches drawOverAxes without going
        // through the plane. The component has to look at hideGraph itself and must not rely on
        // the caller to skip it.
        QPainter p(&dev);
        c.drawOverAxes(&p, 0, &g.plane, &doc, &g.extents, &map);
        QVERIFY(map.regions.isEmpty());
    }
    // Ignored: not even its range.
    ds.hideGraph = false;
    ds.ignoreData = true;
    {
        TabulonGraphPlane g;
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        draw(g, doc, dev, map);
        // With its only series ignored the page has no data to measure: the 60 that counted for
        // the hidden series is gone, and the upper end is 0.
        QCOMPARE(g.extents.yMax, 0.0);
        QVERIFY(map.regions.isEmpty());
    }
}

// ---- Line graph ------------------------------------------------------------------------

void TestScatterLine::overlayFormulaTexts()
{
    // SmoothingType picks the function and with it the number that goes in: 1 and 2 take the cycle
    // length, 3 the regression model, and 0 gives no formula. Columns are written by letter, 0 as
    // A and 25 as Z, and the row-number column as Row.
    KvOptionDataSet ds;
    ds.CycleLen = 4;
    ds.RegressionModel = 2;
    ds.SmoothingType = 0;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 0), QString());
    ds.SmoothingType = 1;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 0), QStringLiteral("(mpa(A,4))"));
    ds.SmoothingType = 2;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 2), QStringLiteral("(seasonalise(C,4))"));
    ds.SmoothingType = 3;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, Row), QStringLiteral("(predicty(@,Row,2))"));
    // The model passes through the same limit as in the fits: 12 names none of the seven, so the
    // formula says 0. Written as it stands, the overlay's model would differ from that of the
    // drawn curve.
    ds.RegressionModel = 12;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 1), QStringLiteral("(predicty(@,B,0))"));
    ds.CycleLen = 12;
    ds.SmoothingType = 1;
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 25), QStringLiteral("(mpa(Z,12))"));

    // 5 is a known model and is written unchanged. The residual formula takes two columns and
    // needs both: one missing index leaves it empty, as the last check shows.
    ds.RegressionModel = 5;
    QCOMPARE(TbnGCResidualsGraph::residualFormula(ds, 0, 1),
             QStringLiteral("(residualy(A,B,5))"));
    QCOMPARE(TbnGCResidualsGraph::residualFormula(ds, Row, 3),
             QStringLiteral("(residualy(Row,D,5))"));

    // An index that names no column gives no formula.
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, -1), QString());
    QCOMPARE(TbnGCLineGraph::overlayFormula(ds, 27), QString());
    QCOMPARE(TbnGCResidualsGraph::residualFormula(ds, 0, -1), QString());
}

// The usable rows are 0, 1, 3, 5, 6. With gaps breaking the line, the neighbours 0-1 and 5-6 are
// joined, two segments; with gaps filled every usable row is joined to the next, four. The overlay
// runs cover rows 0 to 3 and 5 to 6, so 4 and 2 points, or those six in one run. The empty row 2
// does not break the overlay, because the regression has a value there.
void TestScatterLine::lineGapsAndFillGaps_data()
{
    QTest::addColumn<bool>("fillGaps");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("overlayRuns");

    // Rows 0..6 hold 2, 4, (empty), 8, 10 (masked), 12, 14: y = 2 (r + 1). The regression
    // overlay predicts 2 (r + 1) at every row; it breaks only at the masked row, unless
    // FillGaps lets it run on.
    QTest::newRow("gaps break") << false << 2 << QList<int>{ 4, 2 };
    QTest::newRow("gaps filled") << true << 4 << QList<int>{ 6 };
}

void TestScatterLine::lineGapsAndFillGaps()
{
    QFETCH(bool, fillGaps);
    QFETCH(int, lines);
    QFETCH(QList<int>, overlayRuns);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 2, 4, none(), 8, 10, 12, 14 });
    setKind(doc, 0, 4, TbnCellMasked);
    fixAxes(doc, 0, 8, 0, 20);
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::lineGraph, 0);
    ds.ShowLine = true;
    ds.FillGaps = fillGaps;
    ds.SmoothingType = 3;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    // Rows at x = r + 1; regions for the usable rows, markers over them.
    QCOMPARE(regionRows(map), (QList<int>{ 0, 1, 3, 5, 6 }));
    for (const TbnRegionRec &r : map.regions)
        QVERIFY(centredOn(g, r, r.point + 1, 2 * (r.point + 1)));
    QCOMPARE(markers(dev).size(), 5);
    QCOMPARE(drawnWith(dev, TbnRecordedItem::Line, seriesColour, Qt::SolidLine).size(), lines);

    auto *c = qobject_cast<TbnGCLineGraph *>(g.component(0));
    QVERIFY(c);
    // The values are computed for every row, the empty and the masked one too: overlay[4] is 10
    // although that row is left out of the picture. Masking is applied when the overlay is drawn,
    // not when it is computed.
    QCOMPARE(c->overlay.size(), 7); // rows 0 .. R - 1
    for (int r = 0; r < 7; ++r)
        QVERIFY2(near(c->overlay[r], 2 * (r + 1), 1e-9), qPrintable(QString::number(c->overlay[r])));

    // The dotted polylines are the overlay, the solid lines the segments between data points; both
    // have the series colour, so kind and pen style are what tells them apart.
    const QVector<TbnRecordedItem> runs = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::DotLine);
    QCOMPARE(runs.size(), overlayRuns.size());
    for (int i = 0; i < runs.size(); ++i)
        QCOMPARE(runs[i].points.size(), overlayRuns[i]);
    // Row 4 (masked) is never part of the overlay.
    for (const TbnRecordedItem &run : runs)
        for (const QPointF &p : run.mappedPoints())
            QVERIFY(!near(dataOf(g, p).x(), 5, 0.1));
    // The overlay is drawn after every marker.
    int lastMarker = -1, firstOverlay = -1;
    // The recorded items are in painting order, so a higher index lies on top. The search keeps
    // the last marker and the first overlay run, which together prove the order for all of them.
    for (int i = 0; i < dev.items().size(); ++i) {
        const TbnRecordedItem &item = dev.items()[i];
        if (item.kind == TbnRecordedItem::Ellipse && sameColour(item.pen.color(), seriesColour))
            lastMarker = i;
        if (firstOverlay < 0 && item.kind == TbnRecordedItem::Polyline && item.pen.style() == Qt::DotLine)
            firstOverlay = i;
    }
    // The first half guards against a drawing without markers, where lastMarker stays -1 and any
    // overlay would seem to come after it.
    QVERIFY(lastMarker >= 0 && firstOverlay > lastMarker);
}

void TestScatterLine::lineWithoutLineOrMarkersKeepsRegions_data()
{
    // Four values give three segments and four markers, each switched off by its own flag. The
    // regions do not follow these flags: even with neither line nor markers the four points can
    // still be hit.
    QTest::addColumn<bool>("showLine");
    QTest::addColumn<bool>("showPoints");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("markerCount");

    QTest::newRow("both") << true << true << 3 << 4;
    QTest::newRow("markers only") << false << true << 0 << 4;
    QTest::newRow("line only") << true << false << 3 << 0;
    QTest::newRow("neither") << false << false << 0 << 0;
}

void TestScatterLine::lineWithoutLineOrMarkersKeepsRegions()
{
    QFETCH(bool, showLine);
    QFETCH(bool, showPoints);
    QFETCH(int, lines);
    QFETCH(int, markerCount);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 3, 1, 4, 1 });
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::lineGraph, 0);
    ds.ShowLine = showLine;
    ds.ShowPoints = showPoints;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(regionRows(map), (QList<int>{ 0, 1, 2, 3 }));
    QCOMPARE(drawnWith(dev, TbnRecordedItem::Line, seriesColour, Qt::SolidLine).size(), lines);
    QCOMPARE(markers(dev).size(), markerCount);

    // A single value: its marker and region, no line.
    TabulonData3 one;
    clearPage(one);
    setValues(one, 0, { none(), 5 });
    setSeries(one, 0, TbnGraphType::lineGraph, 0).ShowLine = true;
    TbnRecordingDevice dev1(QSize(600, 400));
    TbnRegionMap map1;
    draw(g, one, dev1, map1);
    QCOMPARE(regionRows(map1), QList<int>{ 1 });
    QCOMPARE(markers(dev1).size(), 1);
    QCOMPARE(drawnWith(dev1, TbnRecordedItem::Line, seriesColour, Qt::SolidLine).size(), 0);
}

void TestScatterLine::movingAverageValues()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 4, 9, 16, 25 });
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::lineGraph, 0);
    ds.SmoothingType = 1;

    struct Case
    {
        int period;
        QList<double> expected;
    };
    // The rows at both ends have no full window and hold the missing value, so both periods leave
    // three of the five rows.
    const double m = Tbn_MISSING_VALUE;
    // Odd period 3: the mean of a row and its neighbours. Even period 2: the end
    // values count half, divided by 2.
    const Case cases[2] = { { 3, { m, 14.0 / 3, 29.0 / 3, 50.0 / 3, m } }, { 2, { m, 4.5, 9.5, 16.5, m } } };
    for (const Case &k : cases) {
        // ds refers to the series in the document, so this changes the page for the next draw. The
        // plane is new in each pass, which keeps the overlay of one period out of the other.
        ds.CycleLen = k.period;
        TabulonGraphPlane g;
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        draw(g, doc, dev, map);
        auto *c = qobject_cast<TbnGCLineGraph *>(g.component(0));
        QVERIFY(c);
        QCOMPARE(c->overlay.size(), 5);
        for (int r = 0; r < 5; ++r)
            QVERIFY2(near(c->overlay[r], k.expected[r], 1e-9),
                     qPrintable(QStringLiteral("period %1 row %2: %3").arg(k.period).arg(r).arg(c->overlay[r])));
        const QVector<TbnRecordedItem> runs = drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::DotLine);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].points.size(), 3);
    }
}

void TestScatterLine::noStaleOverlayFromAnotherPage()
{
    // A long page whose moving average reaches row 8, drawn first.
    TabulonData3 longPage;
    clearPage(longPage);
    setValues(longPage, 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    KvOptionDataSet &a = setSeries(longPage, 0, TbnGraphType::lineGraph, 0);
    a.SmoothingType = 1;
    a.CycleLen = 3;
    a.FillGaps = true;

    // A page with a hole at row 3: rows 2..4 have no moving average.
    TabulonData3 holes;
    clearPage(holes);
    setValues(holes, 0, { 1, 2, 3, none(), 5, 6, 7, 8, 9, 10 });
    KvOptionDataSet &b = setSeries(holes, 0, TbnGraphType::lineGraph, 0);
    b.SmoothingType = 1;
    b.CycleLen = 3;
    b.FillGaps = true;

    // Collects the dotted points of all overlay runs into one list, so that two drawings can be
    // compared as a whole however the runs are divided. The plane comes from the caller because
    // the test turns on what it keeps between drawings.
    const auto overlayPoints = [](TabulonGraphPlane &g, TabulonData3 &doc) {
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        draw(g, doc, dev, map);
        QVector<QPointF> pts;
        for (const TbnRecordedItem &run : drawnWith(dev, TbnRecordedItem::Polyline, seriesColour, Qt::DotLine))
            pts += run.mappedPoints();
        return pts;
    };

    // The measure: the page with the hole on a plane that has drawn nothing before. The other
    // plane draws the long page first and has to arrive at the same points.
    TabulonGraphPlane fresh;
    const QVector<QPointF> alone = overlayPoints(fresh, holes);

    TabulonGraphPlane g;
    // Ten rows with period 3 lose the first and the last, which leaves rows 1 to 8. These are
    // values that could remain in rows 2 to 4 when the page with the hole follows.
    QCOMPARE(overlayPoints(g, longPage).size(), 8);
    QCOMPARE(overlayPoints(g, holes), alone);
    auto *c = qobject_cast<TbnGCLineGraph *>(g.component(0));
    QVERIFY(c);
    // A window of three rows that touches the hole at row 3 has no mean, which takes out rows 2, 3
    // and 4; rows 0 and 9 lack a neighbour. Row 5 is the first one clear of the hole: (5 + 6 + 7)
    // / 3 = 6.
    for (int r : { 0, 2, 3, 4, 9 })
        QCOMPARE(c->overlay[r], Tbn_MISSING_VALUE);
    QCOMPARE(c->overlay[1], 2.0);
    QCOMPARE(c->overlay[5], 6.0);
    QCOMPARE(alone.size(), 5); // rows 1, 5, 6, 7, 8

    // Two series on one page: each overlay is its own.
    TabulonData3 two;
    clearPage(two);
    setValues(two, 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 });
    setValues(two, 1, { 1, 2, 3 });
    for (int i = 0; i < 2; ++i) {
        KvOptionDataSet &ds = setSeries(two, i, TbnGraphType::lineGraph, i);
        ds.SmoothingType = 1;
        ds.CycleLen = 3;
    }
    TabulonGraphPlane g2;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g2, two, dev, map);
    auto *second = qobject_cast<TbnGCLineGraph *>(g2.component(1));
    QVERIFY(second);
    // The second column has three rows, and its row 2 lacks a following neighbour. In the first
    // series row 2 has the mean (2 + 3 + 4) / 3 = 3, so a value carried over from there would be
    // noticed.
    QCOMPARE(second->overlay.size(), 3);
    QCOMPARE(second->overlay[2], Tbn_MISSING_VALUE);
}

void TestScatterLine::lineUnderCategoryLabels()
{
    for (const bool labels : { false, true }) {
        TabulonData3 doc;
        clearPage(doc);
        setValues(doc, 0, { 3, 5, 4 });
        if (labels) {
            const QStringList words{ QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed") };
            for (int r = 0; r < words.size(); ++r)
                doc.columns[1].setText(r, words[r]);
            // Run after the words are in, so that the column is taken as labels; the check that
            // follows confirms it before drawing. Without a label column the second pass would
            // quietly repeat the first.
            doc.fixColumnTypes();
            QCOMPARE(doc.labelColumnCount(), 1);
        }
        doc.options.lineGraphUsesLabels = true;
        setSeries(doc, 0, TbnGraphType::lineGraph, 0);

        TabulonGraphPlane g;
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        draw(g, doc, dev, map);
        QCOMPARE(doc.options.categoryLabelsApplied, labels);
        // Asking for labels is not enough, there has to be a label column as well: the option is
        // set in both passes, but only the second has the words. Then row 0 stands in the middle
        // of its category, at 0.5, instead of at its row number 1.
        const double offset = labels ? 0.5 : 1.0;
        QCOMPARE(map.regions.size(), 3);
        const double values[3] = { 3, 5, 4 };
        for (const TbnRegionRec &r : map.regions)
            QVERIFY(centredOn(g, r, r.point + offset, values[r.point]));
        if (labels) {
            // The middle of the first category: halfway between the axis start and the
            // first category's end.
            const KvPoint start = g.plane.dataToScreen(0, 3);
            const KvPoint end = g.plane.dataToScreen(1, 3);
            QVERIFY(near(map.regions[0].bounds.center().x(), (start.x + end.x) / 2, 1.0));
        }
    }
}

void TestScatterLine::lineExtents()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 3, none(), 7, 2, 9 });
    // The masked 9 is both the largest value and in the last row. Were it counted, xMax would be 5
    // and yMax 9 instead of 4 and 7.
    setKind(doc, 0, 4, TbnCellMasked);
    setSeries(doc, 0, TbnGraphType::lineGraph, 0);

    TbnGCLineGraph c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    // x ends at the last usable row's place (row 3 at x = 4); its lower end stays unset.
    QVERIFY(e.valid);
    QCOMPARE(e.xMax, 4.0);
    // A line graph leaves the lower end of x open and the plane puts 0 there, as the second half
    // of the test shows. Extents taken straight from the component therefore must not be used as a
    // complete x range.
    QCOMPARE(e.xMin, KvGraphExtents::UnsetMin);
    QCOMPARE(e.yMin, 2.0);
    QCOMPARE(e.yMax, 7.0);

    // Through the plane the unset lower end becomes 0.
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(g.extents.xMin, 0.0);
    QCOMPARE(g.extents.xMax, 4.0);

    // Without a number: nothing.
    TabulonData3 empty;
    clearPage(empty);
    setSeries(empty, 0, TbnGraphType::lineGraph, 0);
    // The component is the one that has just measured a page with values, so its local range has
    // to be cleared by the new call and not merely left alone.
    KvGraphExtents nothing;
    c.computeExtents(0, &empty, &nothing);
    QVERIFY(!nothing.valid);
    QVERIFY(!c.local.valid);
}

void TestScatterLine::lineHighlightedRow()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 3, 5, 4 });
    setKind(doc, 0, 1, TbnCellHighlighted);
    setSeries(doc, 0, TbnGraphType::lineGraph, 0).ShowLine = true;

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    const QVector<TbnRecordedItem> highlighted = drawnWith(dev, TbnRecordedItem::Ellipse, highlightColour);
    QCOMPARE(highlighted.size(), 1);
    QVERIFY(near(dataOf(g, highlighted[0].mappedRect().center()).x(), 2, 0.05));
    QCOMPARE(drawnWith(dev, TbnRecordedItem::Ellipse, seriesColour).size(), 2);
    // Each marker comes after the segments on both its sides.
    int line2 = -1, marker1 = -1;
    // Keeps the last segment and the highlighted marker. That marker is the middle one of three,
    // with a segment on each side, and coming after the later of the two means that neither
    // crosses it.
    for (int i = 0; i < dev.items().size(); ++i) {
        const TbnRecordedItem &item = dev.items()[i];
        if (item.kind == TbnRecordedItem::Line && sameColour(item.pen.color(), seriesColour))
            line2 = i;
        if (item.kind == TbnRecordedItem::Ellipse && sameColour(item.pen.color(), highlightColour))
            marker1 = i;
    }
    QVERIFY(marker1 > line2);
}

// ---- Residual graph ----------------------------------------------------------------------

void TestScatterLine::residualRangeAndStems_data()
{
    // A residual is the observed value less the fitted one. The line gives 1.3, 2.1, 2.9 and 3.7,
    // so row 0 has 1 - 1.3 = -0.3 and row 1 has 3 - 2.1 = 0.9.
    QTest::addColumn<bool>("stems");
    QTest::addColumn<QList<double>>("ys");

    // x 1..4 and y 1, 3, 2, 4: the line y = 0.5 + 0.8x leaves residuals -0.3, 0.9,
    // -0.9, 0.3.
    QTest::newRow("stems") << true << QList<double>{ 1, 3, 2, 4 };
    QTest::newRow("markers only") << false << QList<double>{ 1, 3, 2, 4 };
    // A y column longer than x: the extra rows are neither fitted, evaluated nor drawn.
    QTest::newRow("y longer than x") << true << QList<double>{ 1, 3, 2, 4, 10, 12 };
}

void TestScatterLine::residualRangeAndStems()
{
    QFETCH(bool, stems);
    QFETCH(QList<double>, ys);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3, 4 });
    setValues(doc, 1, ys);
    setKind(doc, 1, 2, TbnCellHighlighted);
    doc.options.ResidualsGraph_JoinDots = stems;
    setSeries(doc, 0, TbnGraphType::residualsGraph, 0, 1);

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    auto *c = qobject_cast<TbnGCResidualsGraph *>(g.component(0));
    QVERIFY(c);
    // The component notes which columns its residuals were computed from, next to the values
    // themselves. The row count is 4 even when y has six rows: the pairs end with the shorter
    // column.
    QCOMPARE(c->residualXColumn, 0);
    QCOMPARE(c->residualYColumn, 1);
    QCOMPARE(c->residuals.rowCount(), 4);
    const double residuals[4] = { -0.3, 0.9, -0.9, 0.3 };
    for (int r = 0; r < 4; ++r)
        QVERIFY(near(c->residuals.cellForRow(r).value, residuals[r], 1e-9));

    // The y range is that of the residuals, not of the data.
    QVERIFY(near(c->local.yMin, -0.9, 1e-9));
    QVERIFY(near(c->local.yMax, 0.9, 1e-9));
    QCOMPARE(c->local.xMin, 1.0);
    QCOMPARE(c->local.xMax, 4.0);

    QCOMPARE(regionRows(map), (QList<int>{ 0, 1, 2, 3 }));
    for (const TbnRegionRec &r : map.regions)
        QVERIFY(centredOn(g, r, r.point + 1, residuals[r.point]));
    // Row 2 is highlighted in y.
    const QVector<TbnRecordedItem> highlighted = drawnWith(dev, TbnRecordedItem::Ellipse, highlightColour);
    QCOMPARE(highlighted.size(), 1);
    QVERIFY(near(dataOf(g, highlighted[0].mappedRect().center()).x(), 3, 0.02));

    // A stem runs from the zero line to the point, in this order, and there is one for each
    // residual. With the stems switched off the list is empty, and the loop below has nothing to
    // check.
    const QVector<TbnRecordedItem> lines = drawnWith(dev, TbnRecordedItem::Line, seriesColour, Qt::SolidLine);
    QCOMPARE(lines.size(), stems ? 4 : 0);
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF zero = dataOf(g, lines[i].mappedLine().p1());
        const QPointF point = dataOf(g, lines[i].mappedLine().p2());
        QVERIFY(near(zero.x(), i + 1, 0.01) && near(zero.y(), 0, 0.01));
        QVERIFY(near(point.x(), i + 1, 0.01) && near(point.y(), residuals[i], 0.01));
    }
}

void TestScatterLine::residualsAgainstTheRowNumbers()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 1, { 1, 3, 2, 4 });
    setSeries(doc, 0, TbnGraphType::residualsGraph, Row, 1);

    TbnGCResidualsGraph c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    // The row numbers 1..4 as x: the same residuals, x from 1 to the row after the last
    // row with both values.
    QVERIFY(e.valid);
    QCOMPARE(e.xMin, 1.0);
    QCOMPARE(e.xMax, 4.0);
    QVERIFY(near(e.yMin, -0.9, 1e-9));
    QVERIFY(near(e.yMax, 0.9, 1e-9));
    QVERIFY(near(c.residuals.cellForRow(1).value, 0.9, 1e-9));
    // Row 4 lies beyond the last y. The row-number column would go on there, so the residuals have
    // to stop with the data column; a row without a residual reads as the missing value.
    QCOMPARE(c.residuals.cellForRow(4).value, Tbn_MISSING_VALUE);
}

void TestScatterLine::residualsWithoutColumns()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3 });
    setValues(doc, 1, { 1, 5, 2 });
    // The second column is -1, so there is an x but no y to fit. The reference is kept to complete
    // the pair further down.
    KvOptionDataSet &ds = setSeries(doc, 0, TbnGraphType::residualsGraph, 0, -1);

    TbnGCResidualsGraph c;
    KvGraphExtents e;
    c.computeExtents(0, &doc, &e);
    QVERIFY(!e.valid);
    // An incomplete pair leaves the component in a definite empty state, with no column noted and
    // no residuals stored, even though the x column by itself would be usable.
    QCOMPARE(c.residualXColumn, -1);
    QCOMPARE(c.residuals.rowCount(), 0);

    // Drawing after an incomplete computeExtents draws nothing.
    TbnRecordingDevice dev(QSize(400, 300));
    TbnRegionMap map;
    TabulonGraphPlane g;
    draw(g, doc, dev, map);
    {
        QPainter p(&dev);
        // The component gets the extents of the failed call together with a plane that has been
        // drawn. It has to notice by itself that it holds no residuals, and registers no region.
        c.drawOverAxes(&p, 0, &g.plane, &doc, &e, &map);
    }
    QVERIFY(map.regions.isEmpty());

    // Now both columns are there, so nothing but ignoreData stands in the way. The noted columns
    // stay at -1, which shows that the pair was not even taken up.
    ds.columns[1] = 1;
    ds.ignoreData = true;
    c.computeExtents(0, &doc, &e);
    QVERIFY(!e.valid);
    QCOMPARE(c.residualYColumn, -1);
}

// ---- Short names a page holds ------------------------------------------------------------

void TestScatterLine::drawingIgnoresStoredShortNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<int>("named"); // the column given the short name
    QTest::addColumn<QString>("name");

    // Each name, spliced into the formula of the overlay or the residuals, would close
    // its arguments and sort the page's rows while the page is drawn.
    const int line = TbnGraphType::lineGraph;
    const int residuals = TbnGraphType::residualsGraph;
    // With the name in place of the letter and a cycle length of 2, the overlay formula would read
    // (mpa(A,2)+sort(B)+mpa(A,2)), which is well formed and would sort column B. The formulas
    // therefore have to name columns by letter.
    QTest::newRow("moving average") << line << 1 << 0 << "A,2)+sort(B)+mpa(A";
    QTest::newRow("seasonalised") << line << 2 << 0 << "A,2)+sort(B)+seasonalise(A";
    QTest::newRow("regression line") << line << 3 << 0 << "A,0)+sortd(A)+predicty(@,A";
    QTest::newRow("residuals, x column") << residuals << 0 << 0 << "A,B,1)+sort(B)+residualy(A";
    QTest::newRow("residuals, y column") << residuals << 0 << 1 << "B,1)+sortd(A)+residualy(A,B";
}

void TestScatterLine::drawingIgnoresStoredShortNames()
{
    QFETCH(int, type);
    QFETCH(int, smoothing);
    QFETCH(int, named);
    QFETCH(QString, name);

    TabulonData3 doc;
    clearPage(doc);
    // Neither column is in order, so a sort in either direction would move cells and show up in
    // the comparison. Twelve rows also leave enough values for the overlays with a cycle of 2.
    setValues(doc, 0, { 3, 5, 7, 9, 11, 13, 15, 4, 6, 8, 10, 12 });
    setValues(doc, 1, { 2, 9, 4, 7, 12, 5, 15, 3, 10, 6, 14, 8 });
    KvOptionDataSet &ds = setSeries(doc, 0, type, 0, type == TbnGraphType::residualsGraph ? 1 : -1);
    ds.SmoothingType = smoothing;
    ds.CycleLen = 2;

    // What a drawing computes against the page: the overlay, or the residuals.
    const auto drawn = [](TabulonGraphPlane &g, TabulonData3 &page) {
        TbnRecordingDevice dev(QSize(600, 400));
        TbnRegionMap map;
        draw(g, page, dev, map);
        if (auto *line = qobject_cast<TbnGCLineGraph *>(g.component(0)))
            return line->overlay;
        QVector<double> values;
        if (auto *residuals = qobject_cast<TbnGCResidualsGraph *>(g.component(0)))
            for (int r = 0; r < 12; ++r)
                values << residuals->residuals.cellForRow(r).value;
        return values;
    };
    // Describes the cells of all lettered columns, not just the named one, because the names in
    // the table sort either column. Short names are not cells, so the pages with and without one
    // can be compared.
    const auto cells = [](const TabulonData3 &page) {
        QStringList columns;
        for (int c = 0; c < TabulonData3::LetterColumns; ++c)
            columns << TbnTest::describeCells(page.columns[c]);
        return columns;
    };

    // The page as the program names its columns.
    TabulonData3 lettered;
    // Copied before the short name is set, so this page keeps its own column names and supplies
    // the values to expect.
    lettered.assign(doc);
    TabulonGraphPlane g0;
    const QVector<double> expected = drawn(g0, lettered);
    QCOMPARE(expected.size(), 12);
    // Without this, two drawings that computed nothing would agree. Ten of twelve is what the
    // moving average with period 2 leaves, as the first and the last row lack a neighbour.
    QVERIFY(std::count_if(expected.begin(), expected.end(), [](double v) { return v != Tbn_MISSING_VALUE; }) >= 10);

    doc.columns[named].shortName = name;
    const QStringList before = cells(doc);
    QCOMPARE(before, cells(lettered));
    TabulonGraphPlane g;
    // Drawn three times on the same plane: a change to the page made by one drawing would show in
    // the cells after it or in the values of the next one.
    for (int k = 0; k < 3; ++k) {
        const QVector<double> values = drawn(g, doc);
        QCOMPARE(cells(doc), before);
        QCOMPARE(values, expected);
    }
}

// ---- The page as the screen shows it -----------------------------------------------------

void TestScatterLine::roundTripDrawsTheSamePicture_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("line") << int(TbnGraphType::lineGraph);
    QTest::newRow("scatter") << int(TbnGraphType::scattergraph);
    QTest::newRow("residuals") << int(TbnGraphType::residualsGraph);
}

void TestScatterLine::roundTripDrawsTheSamePicture()
{
    QFETCH(int, type);

    TabulonWidget page(true, true, 1.0);
    // The document belongs to the widget; the reference lets the test fill it in place before the
    // first picture.
    TabulonData3 &doc = *page.document();
    doc.options.title = QStringLiteral("Marks");
    setValues(doc, 0, { 1, 2, 3, 4, 5, 6, 7, 8 });
    setValues(doc, 1, { 3, 7, 4, 9, 6, 12, 8, 14 });
    // A line graph needs one column, the other two a pair. The options that follow are set for all
    // three types, and each graph uses those that concern it.
    KvOptionDataSet &ds = setSeries(doc, 0, type, 0, type == TbnGraphType::lineGraph ? -1 : 1);
    ds.PointType = 5; // a filled square
    ds.PointSize = 8;
    ds.Transparency = 255;
    ds.ShowLine = true;
    ds.ShowResiduals = true;
    ds.SmoothingType = 1;
    ds.CycleLen = 3;
    doc.options.ScatterGraph_JoinDots = true;

    // Renders the widget into an image of fixed size, so both pictures have the same scale. The
    // fill comes first because a new QImage has undefined pixels, and these would differ from one
    // picture to the next.
    const auto picture = [](TabulonWidget &p) {
        QImage image(640, 480, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        p.render(&painter, image.rect());
        return image;
    };
    const QImage before = picture(page);
    // The regions are those registered while the picture was painted, so they are read after it.
    // The copy keeps them for the comparison at the end of the test.
    const TbnRegionMap regions = page.regionMap;
    QCOMPARE(regions.regions.size(), 8);

    // The region centres show the marker's colour.
    for (const TbnRegionRec &r : regions.regions) {
        const QPoint centre = r.bounds.center().toPoint();
        QVERIFY2(sameColour(before.pixelColor(centre), seriesColour),
                 qPrintable(QStringLiteral("row %1 at (%2, %3): %4")
                                .arg(r.point)
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(before.pixelColor(centre).name())));
    }

    TabulonWidget reopened(true, true, 1.0);
    QVERIFY(TbnGraphTest::reopenPage(page, reopened));
    // The reopened page has to be painted before its region map is read. The comparison then
    // covers both what is seen, with no difference allowed, and what can be hit, region by region
    // in the same order.
    const QImage after = picture(reopened);
    QCOMPARE(imageDifference(before, after, 1000000), 0u);
    QCOMPARE(reopened.regionMap.regions.size(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(reopened.regionMap.regions[i], regions.regions[i]);
}

// QTEST_MAIN sets up the application object that the TabulonWidget pages need before the tests
// run. The moc file is included after it because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestScatterLine)
#include "tst_scatterline.moc"
