/*
 * Checks how bar, column, stacked bar and stacked column series turn data rows into bars, in the
 * drawing and in the regions that mouse presses are matched against. Most tests reset a document
 * with clearPage, fill it with setValues and setSeries, and pass it with a renderer to draw, which
 * records painter calls in a device and bar rectangles in a region map. The recorded shapes are
 * then mapped back to data units through the renderer's own plane, so they must be read after draw
 * and with the same renderer. Expected spans are therefore independent of picture size and
 * margins. The last tests work on whole pages instead: real pixels, a save and reopen, and a mouse
 * press.
 */
#include <QtTest>

#include <QBuffer>
#include <QPainter>
#include <QSignalSpy>

#include <climits>
#include <cmath>

#include "kvgraphextents.h"
#include "kvutilities.h"
#include "tabulondata3.h"
#include "tabulongraphbar.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbngcbargraph.h"
#include "tbngchistogram.h"
#include "tbngraphtestdata.h"
#include "tbnrecordingpainter.h"
#include "tbnnumbertext.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"
#include "tbnuimanager.h"

namespace {

const double none = Tbn_MISSING_VALUE; // a row left empty in a value list

// Colour is the only thing that ties a recorded shape to its series, so these must differ from one
// another. The index is taken modulo 4: a fifth series would share the colour of the first and
// barsOf would mix their bars.
const QColor seriesColours[4] = { QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90),
                                  QColor(100, 110, 120) };

// A page whose every series is off, without title or legend, so that only the series a
// test sets draw; bar options at their construction values.
void clearPage(TabulonData3 &doc)
{
    // Without a title or legend, no legend sample in a series colour can be taken for a bar.
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    doc.options.BarCol_DeleteGap = false;
    // The ratio is half the width of a group, measured from the middle of its category: 0.4 gives
    // 0.5 - 0.4 = 0.1 up to 0.5 + 0.4 = 0.9, shared by the series.
    doc.options.BarCol_WidthRatio = 0.4;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        // A series is off here because it has no columns; the type is merely one that is not a bar
        // type. setSeries turns it on again by giving it a type and a first column.
        ds.graphType = TbnGraphType::pieGraph;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        // Only the pen gets the series colour below, yet the tests look for fills in that colour
        // too, so the brush has to follow the pen.
        ds.AutoBrush = true;
        ds.dsPen.setColor(seriesColours[i % 4]);
        // Blue runs 0, 10, 20, 30 over four series, so a highlighted outline can be told from the
        // normal colours and from another series' highlight.
        ds.HighlightLineColor = QColor(0, 147, 10 * (i % 4));
    }
}

// Sets only the type and the first column. Everything else stays as clearPage left it, so
// clearPage has to run first; run afterwards it would switch the series off again.
void setSeries(TabulonData3 &doc, int i, int type, int column)
{
    KvOptionDataSet &ds = doc.options.dataSets[i];
    ds.graphType = type;
    ds.columns[0] = column;
}

// Types the values into rows 0 onwards as text, as a user would. A row given as none is skipped,
// not cleared, so the column should be empty beforehand.
void setValues(TabulonData3 &doc, int column, const QList<double> &values)
{
    // 15 significant digits keep large values whole: with the default of 6, 999999999999 would be
    // typed as 1e+12.
    for (int row = 0; row < values.size(); ++row)
        if (values.at(row) != none)
            doc.columns[column].setText(row, QString::number(values.at(row), 'g', 15));
    // The automatic axis range follows the column statistics, which have to be computed anew from
    // the cells just typed.
    doc.columns[column].invalidateStatistics();
}

// The tolerance is relative to b above 1 and absolute below it, so b should be the expected value.
// With the default, an expected 7 allows an error of 0.000007 and an expected 0 allows 0.000001.
bool near(double a, double b, double tolerance = 1e-6)
{
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

// Turns the two flags used by the data tables into a graph type: columns puts the categories on
// the x axis, stacked puts the series on top of one another.
int barType(bool columns, bool stacked)
{
    if (columns)
        return stacked ? TbnGraphType::stackedColumnGraph : TbnGraphType::columnGraph;
    return stacked ? TbnGraphType::stackedBarGraph : TbnGraphType::barGraph;
}

// The caller owns the renderer and has to delete it; the tests hold it in a QScopedPointer. The
// static_cast is not checked at run time and relies on the four bar types having renderers derived
// from TabulonGraphPlane.
TabulonGraphPlane *makeRenderer(bool columns, bool stacked)
{
    return static_cast<TabulonGraphPlane *>(TabulonWidget::createRenderer(barType(columns, stacked)));
}

// One bar in data units: its span on the category axis and on the value axis.
struct Span
{
    // Low and high mean start and end as drawn, not smaller and larger. A bar for -3 has valLow 0
    // and valHigh -3, which lets negativeValues check that bars start at 0.
    double catLow = 0, catHigh = 0, valLow = 0, valHigh = 0;
    QColor colour;
};

// Text for failure messages. The colour is left out because the callers name the data set
// themselves.
QString describe(const Span &s)
{
    return QStringLiteral("category %1..%2, value %3..%4").arg(s.catLow).arg(s.catHigh).arg(s.valLow).arg(s.valHigh);
}

// The bars of the recorded drawing in the colour of a series (or its highlight
// colours): the fills of the first pass (polygons without a pen) and the open
// outlines of the second, mapped back to data units from their first and third corner.
struct Drawing
{
    // Both lists are in drawing order, so the same index in fills and outlines means the same bar;
    // compareDrawing depends on that.
    QVector<Span> fills;
    QVector<Span> outlines;
};

// Picks bars out of the recording by colour and shape. The conversion uses the plane as the last
// drawing left it, so call this before g draws anything else.
Drawing barsOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const QColor &colour,
               const QColor &highlight = QColor())
{
    Drawing d;
    // Corners 0 and 2 lie diagonally opposite, so they alone give both spans. Corner 0 is where
    // the bar starts on both axes and corner 2 where it ends.
    const auto toSpan = [&](const TbnRecordedItem &item, const QColor &c) {
        const QPolygonF pts = item.mappedPoints();
        const KvPoint p0 = g.plane.screenToData(pts[0], false);
        const KvPoint p2 = g.plane.screenToData(pts[2], false);
        Span s;
        if (g.categoriesOnX) {
            s = { p0.x, p2.x, p0.y, p2.y, c };
        } else {
            // With the categories on the y axis the coordinates swap roles, so that a Span reads
            // the same for bars and for columns.
            s = { p0.y, p2.y, p0.x, p2.x, c };
        }
        return s;
    };
    // Comparing rgb leaves alpha out, because fills are translucent while outlines are compared
    // with the same colour. The isValid test matters since an invalid QColor reads as black and
    // would otherwise match black items such as text or axes.
    const auto matches = [&](const QColor &c) {
        return c.rgb() == colour.rgb() || (highlight.isValid() && c.rgb() == highlight.rgb());
    };
    for (const TbnRecordedItem &item : dev.items()) {
        // A polygon must have no pen and a polyline must have exactly four points, which separates
        // the two passes and also guarantees that points 0 and 2 exist in toSpan.
        if (item.kind == TbnRecordedItem::Polygon && item.points.size() == 4 && item.pen.style() == Qt::NoPen
            && matches(item.brush.color()))
            d.fills.append(toSpan(item, item.brush.color()));
        else if (item.kind == TbnRecordedItem::Polyline && item.points.size() == 4 && matches(item.pen.color()))
            d.outlines.append(toSpan(item, item.pen.color()));
    }
    return d;
}

// Gives the renderer its document and draws over the whole device. The painter is local, so it has
// finished with the device before the caller reads the recording.
void draw(TabulonGraphPlane &g, TabulonData3 &doc, TbnRecordingDevice &dev, TbnRegionMap &map)
{
    QPainter p(&dev);
    g.setData(&doc);
    g.draw(&p, QRect(0, 0, dev.size().width(), dev.size().height()), &map, false);
}

// The screen rectangle that a bar spanning these data units covers.
QRectF screenRect(const TabulonGraphPlane &g, const Span &s)
{
    // First the corner where the bar starts, then the opposite one. dataToScreen takes x before y,
    // so a bar graph passes the value first and the category second.
    const KvPoint a = g.categoriesOnX ? g.plane.dataToScreen(s.catLow, s.valLow)
                                      : g.plane.dataToScreen(s.valLow, s.catLow);
    const KvPoint b = g.categoriesOnX ? g.plane.dataToScreen(s.catHigh, s.valHigh)
                                      : g.plane.dataToScreen(s.valHigh, s.catHigh);
    // Screen y grows downwards and a negative bar runs backwards, so the corners can come in any
    // order; normalized makes width and height positive.
    return QRectF(a.toPointF(), b.toPointF()).normalized();
}

// A region lies on the expected rectangle to within the pixel its corners were
// truncated to.
bool sameRect(const QRectF &region, const QRectF &expected)
{
    // An expected left edge of 100.7 may have been stored as 100, which the first limit accepts.
    // The right and bottom edges are given one pixel more than the left and top ones.
    return std::fabs(region.left() - expected.left()) <= 1.01 && std::fabs(region.top() - expected.top()) <= 1.01
        && std::fabs(region.right() - expected.right()) <= 2.01
        && std::fabs(region.bottom() - expected.bottom()) <= 2.01;
}

// Expected bars as rows { data set, row, category low, category high, value low, value
// high }, in drawing order (data set, then row).
using Expected = QList<QList<double>>;

// Checks regions, fills and outlines against one list of expected bars. A failing QCOMPARE or
// QVERIFY returns from this helper only, so the calling test carries on with its next statement.
void compareDrawing(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const TbnRegionMap &map,
                    const Expected &expected)
{
    // Comes first because the loop below indexes the regions by the position of the expected bar.
    QCOMPARE(map.regions.size(), expected.size());
    // Counts the bars already seen for each data set. The regions form one list over all series
    // while barsOf gives one list per colour, so this count turns the position in the first into
    // the position in the second.
    QHash<int, int> perSet;
    for (int i = 0; i < expected.size(); ++i) {
        const QList<double> &e = expected.at(i);
        const int set = int(e[0]);
        const Span want{ e[2], e[3], e[4], e[5], QColor() };
        const TbnRegionRec &rec = map.regions.at(i);
        QCOMPARE(rec.dataSet, set);
        QCOMPARE(rec.point, int(e[1]));
        QCOMPARE(rec.radius, -1);
        // The region is compared on the screen, where it was truncated to whole pixels; the shapes
        // further down are compared in data units with the much finer tolerance of near.
        QVERIFY2(sameRect(rec.bounds, screenRect(g, want)),
                 qPrintable(QStringLiteral("region %1 of set %2 row %3 should cover %4")
                                .arg(i).arg(set).arg(rec.point).arg(describe(want))));
        // Both passes drew the same bar, at the expected data units.
        const Drawing d = barsOf(dev, g, seriesColours[set % 4]);
        // For the expected sets 0, 0, 0, 1, 1 the index k runs 0, 1, 2, 0, 1.
        const int k = perSet[set]++;
        // Keeps the at(k) calls below within range when a pass drew fewer bars than expected.
        QVERIFY(k < d.fills.size() && k < d.outlines.size());
        for (const Span &got : { d.fills.at(k), d.outlines.at(k) })
            QVERIFY2(near(got.catLow, want.catLow) && near(got.catHigh, want.catHigh)
                         && near(got.valLow, want.valLow) && near(got.valHigh, want.valHigh),
                     qPrintable(QStringLiteral("set %1 bar %2: %3, expected %4")
                                    .arg(set).arg(k).arg(describe(got)).arg(describe(want))));
    }
    // The loop above proves that the expected bars were drawn; equal counts prove that no others
    // were. A data set without any expected bar is not visited here, so tests that expect an
    // absent series check that separately.
    for (auto it = perSet.constBegin(); it != perSet.constEnd(); ++it) {
        const Drawing d = barsOf(dev, g, seriesColours[it.key() % 4]);
        QCOMPARE(d.fills.size(), it.value());
        QCOMPARE(d.outlines.size(), it.value());
    }
}

// A colour drawn with alpha over an opaque background, as the raster engine blends it.
QColor blended(const QColor &fill, const QColor &background)
{
    // Each channel is the fill weighted by its alpha plus the background weighted by the rest: a
    // fill of 200 at alpha 0.5 over 100 gives 150. The result is opaque.
    const double a = fill.alphaF();
    return QColor(qRound(fill.red() * a + background.red() * (1 - a)),
                  qRound(fill.green() * a + background.green() * (1 - a)),
                  qRound(fill.blue() * a + background.blue() * (1 - a)));
}

// Two levels per channel allow for the rounding of 8-bit premultiplied blending, so 148 to 152
// pass for an expected 150.
bool closeColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2;
}

// Renders the page at a fixed size, so that two pictures can be compared pixel by pixel and the
// page's region map holds pixel coordinates of this picture. Rendering also fills that region map,
// which pressOnABarGrabsItsRow needs.
QImage renderImage(TabulonWidget &page)
{
    QImage image(640, 480, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so pixels the page does not paint would differ from
    // run to run.
    image.fill(Qt::white);
    QPainter p(&image);
    page.render(&p, image.rect());
    return image;
}

// Uses one position for the local, window and global coordinates. The button is also given as held
// down, which is the state during a press but not after a release.
QMouseEvent mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button)
{
    return QMouseEvent(type, pos, pos, pos, button, Qt::MouseButtons(button), Qt::NoModifier);
}

} // namespace

// QtTest runs each private slot as a test, and a slot named after another with _data supplies its
// rows. Every test builds its own document or page, so none depends on the order in which they
// run.
class TestBarColumn : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and before every data row, so that stored settings cannot
    // reach from one row into the next.
    void init() { TbnTest::clearSettings(); }

    void renderersAndComponents();
    void slotSpans_data();
    void slotSpans();
    void seriesWithoutSlots_data();
    void seriesWithoutSlots();
    void frequencyColumn();
    void countsWithoutValuesBeside_data();
    void countsWithoutValuesBeside();
    void stackTotalsReachTheValueAxis_data();
    void stackTotalsReachTheValueAxis();
    void histogramBesideColumnsChangesNoSlot();
    void barSeriesOnAPlainPlanePage();
    void labelsBesideTheirBars_data();
    void labelsBesideTheirBars();
    void highlightedRows();
    void negativeValues_data();
    void negativeValues();
    void pageWithoutCountingRows_data();
    void pageWithoutCountingRows();
    void farValuesAndFixedRanges();
    void renderSaveReopenRender_data();
    void renderSaveReopenRender();
    void pressOnABarGrabsItsRow();
};

// Checks the classes behind the four bar types: the renderer made for a type, the component made
// by that renderer and the component made by a plain plane. A whole page then shows that the
// renderer is chosen from the series.
void TestBarColumn::renderersAndComponents()
{
    struct Case
    {
        int type;
        bool onX;
    };
    const Case cases[4] = { { TbnGraphType::barGraph, false },
                            { TbnGraphType::columnGraph, true },
                            { TbnGraphType::stackedBarGraph, false },
                            { TbnGraphType::stackedColumnGraph, true } };
    for (const Case &c : cases) {
        // r owns the renderer and bar only points into it, so bar is valid until the end of this
        // turn of the loop.
        QScopedPointer<TabulonGraphBase> r(TabulonWidget::createRenderer(c.type));
        auto *bar = qobject_cast<TabulonGraphBarKind *>(r.data());
        QVERIFY(bar);
        QCOMPARE(bar->categoriesOnX, c.onX);
        QVERIFY(bar->usesCategoryAxis()); // even without a document or a label column
        QScopedPointer<TbnGraphComponent> comp(bar->makeComponent(c.type));
        QVERIFY(qobject_cast<TbnGCBarGraphKind *>(comp.data()));
        // -1 stands for a series without a slot. A new component starts there and gets its number
        // when a page with bars to show is drawn.
        QCOMPARE(qobject_cast<TbnGCBarGraphKind *>(comp.data())->seriesNumber, -1);
    }
    // The temporary QScopedPointer lives until the end of the full expression, so the cast result
    // is tested while the renderer still exists and the renderer is deleted afterwards.
    QVERIFY(qobject_cast<TabulonGraphBar *>(QScopedPointer<TabulonGraphBase>(
        TabulonWidget::createRenderer(TbnGraphType::barGraph)).data()));
    QVERIFY(qobject_cast<TabulonGraphColumnStacked *>(QScopedPointer<TabulonGraphBase>(
        TabulonWidget::createRenderer(TbnGraphType::stackedColumnGraph)).data()));
    // A bar series can stand on a page whose first series is of another type, so the plain plane
    // has to make the same components; barSeriesOnAPlainPlanePage draws such a page.
    TabulonGraphPlane plain;
    QScopedPointer<TbnGraphComponent> c1(plain.makeComponent(TbnGraphType::barGraph));
    QScopedPointer<TbnGraphComponent> c10(plain.makeComponent(TbnGraphType::columnGraph));
    QScopedPointer<TbnGraphComponent> c16(plain.makeComponent(TbnGraphType::stackedBarGraph));
    QScopedPointer<TbnGraphComponent> c17(plain.makeComponent(TbnGraphType::stackedColumnGraph));
    QVERIFY(qobject_cast<TbnGCBarGraph *>(c1.data()));
    QVERIFY(qobject_cast<TbnGCColumnGraph *>(c10.data()));
    QVERIFY(qobject_cast<TbnGCBarGraphStacked *>(c16.data()));
    QVERIFY(qobject_cast<TbnGCColumnGraphStacked *>(c17.data()));

    // A page whose first complete series is a bar type draws through its renderer.
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    clearPage(*doc);
    setValues(*doc, 0, { 1, 2 });
    // Series 1 is used on purpose: series 0 is off, so the page has to pass over it to find its
    // renderer.
    setSeries(*doc, 1, TbnGraphType::stackedColumnGraph, 0);
    TbnRecordingDevice dev(QSize(600, 400));
    {
        QPainter p(&dev);
        page.render(&p, QRect(0, 0, 600, 400));
    }
    QCOMPARE(page.rendererType(), int(TbnGraphType::stackedColumnGraph));
    QVERIFY(qobject_cast<TabulonGraphColumnStacked *>(page.renderer()));
    // One region for each of the values 1 and 2.
    QCOMPARE(page.regionMap.regions.size(), 2);
}

// Each row gives the options, the values by series and the bars that must come out, in drawing
// order: all rows of series 0, then those of series 1, and so on.
void TestBarColumn::slotSpans_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<bool>("deleteGap");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QList<QList<double>>>("series"); // the values of series 0, 1, ... by row
    QTest::addColumn<Expected>("bars");

    // A group 0.8 wide shared by three series gives each about 0.267, so in the first category the
    // slots begin at 0.1, 0.367 and 0.633.
    const double w3 = 0.8 / 3;
    // One series, rows 0 and 1. Columns count their categories from the left, bars from
    // the bottom, so on a bar graph row 0 is category 1.
    QTest::newRow("column, gap kept") << true << false << false << 0.4 << QList<QList<double>>{ { 3, 5 } }
                                      << Expected{ { 0, 0, 0.1, 0.9, 0, 3 }, { 0, 1, 1.1, 1.9, 0, 5 } };
    QTest::newRow("bar, gap kept") << false << false << false << 0.4 << QList<QList<double>>{ { 3, 5 } }
                                   << Expected{ { 0, 0, 1.1, 1.9, 0, 3 }, { 0, 1, 0.1, 0.9, 0, 5 } };
    // With the gap deleted a group fills its whole category, and the ratio of 0.4 has no effect on
    // the spans.
    QTest::newRow("column, gap deleted") << true << false << true << 0.4 << QList<QList<double>>{ { 3, 5 } }
                                         << Expected{ { 0, 0, 0, 1, 0, 3 }, { 0, 1, 1, 2, 0, 5 } };
    QTest::newRow("bar, gap deleted") << false << false << true << 0.4 << QList<QList<double>>{ { 3, 5 } }
                                      << Expected{ { 0, 0, 1, 2, 0, 3 }, { 0, 1, 0, 1, 0, 5 } };
    // A ratio of 0.25 makes the group run from 0.25 to 0.75; two series halve that into 0.25..0.5
    // and 0.5..0.75.
    QTest::newRow("column, ratio 0.25, two series")
        << true << false << false << 0.25 << QList<QList<double>>{ { 2 }, { 4 } }
        << Expected{ { 0, 0, 0.25, 0.5, 0, 2 }, { 1, 0, 0.5, 0.75, 0, 4 } };
    // Two series in rows 0 to 2 and a third only in row 4: four categories, each split
    // into three slots; the third series' slot stays empty in the first three.
    const QList<QList<double>> lone = { { 1, 2, 3 }, { 4, 5, 6 }, { none, none, none, none, 7 } };
    // Row 3 holds nothing in any series and gets no category, so row 4 moves up to the fourth one.
    // Its bar takes the third slot there, from 3.1 + 2 * w3, about 3.633, up to 3.9.
    QTest::newRow("column, lone row") << true << false << false << 0.4 << lone
                                      << Expected{ { 0, 0, 0.1, 0.1 + w3, 0, 1 },
                                                   { 0, 1, 1.1, 1.1 + w3, 0, 2 },
                                                   { 0, 2, 2.1, 2.1 + w3, 0, 3 },
                                                   { 1, 0, 0.1 + w3, 0.1 + 2 * w3, 0, 4 },
                                                   { 1, 1, 1.1 + w3, 1.1 + 2 * w3, 0, 5 },
                                                   { 1, 2, 2.1 + w3, 2.1 + 2 * w3, 0, 6 },
                                                   { 2, 4, 3.1 + 2 * w3, 3.9, 0, 7 } };
    // Only the order of the categories is reversed on a bar graph: row 0 moves to category 3 and
    // row 4 to category 0. Within a group series 0 still has the lowest slot.
    QTest::newRow("bar, lone row") << false << false << false << 0.4 << lone
                                   << Expected{ { 0, 0, 3.1, 3.1 + w3, 0, 1 },
                                                { 0, 1, 2.1, 2.1 + w3, 0, 2 },
                                                { 0, 2, 1.1, 1.1 + w3, 0, 3 },
                                                { 1, 0, 3.1 + w3, 3.1 + 2 * w3, 0, 4 },
                                                { 1, 1, 2.1 + w3, 2.1 + 2 * w3, 0, 5 },
                                                { 1, 2, 1.1 + w3, 1.1 + 2 * w3, 0, 6 },
                                                { 2, 4, 0.1 + 2 * w3, 0.9, 0, 7 } };
    // Without gaps the three slots are exact thirds of a category, so the bar of row 4 runs from
    // 3.667 to 4.
    QTest::newRow("column, lone row, gap deleted")
        << true << false << true << 0.4 << lone
        << Expected{ { 0, 0, 0, 1.0 / 3, 0, 1 },       { 0, 1, 1, 1 + 1.0 / 3, 0, 2 },
                     { 0, 2, 2, 2 + 1.0 / 3, 0, 3 },   { 1, 0, 1.0 / 3, 2.0 / 3, 0, 4 },
                     { 1, 1, 1 + 1.0 / 3, 1 + 2.0 / 3, 0, 5 }, { 1, 2, 2 + 1.0 / 3, 2 + 2.0 / 3, 0, 6 },
                     { 2, 4, 3 + 2.0 / 3, 4, 0, 7 } };
    // Stacks: every piece takes the whole group; series 1 stands on series 0 in row 0,
    // and on nothing in row 2, where series 0 has no value.
    const QList<QList<double>> stack = { { 1, 2 }, { 3, none, 5 } };
    // In row 0 the piece of series 1 starts at 1, the value of series 0, and ends at 1 + 3 = 4. In
    // the expected bars the last two numbers are therefore running totals and not the value
    // itself.
    QTest::newRow("stacked column") << true << true << false << 0.4 << stack
                                    << Expected{ { 0, 0, 0.1, 0.9, 0, 1 },
                                                 { 0, 1, 1.1, 1.9, 0, 2 },
                                                 { 1, 0, 0.1, 0.9, 1, 4 },
                                                 { 1, 2, 2.1, 2.9, 0, 5 } };
    // The three categories are counted from the bottom, so row 0 stands at 2.1 and row 2 at 0.1;
    // the value spans equal those of the stacked column.
    QTest::newRow("stacked bar") << false << true << false << 0.4 << stack
                                 << Expected{ { 0, 0, 2.1, 2.9, 0, 1 },
                                              { 0, 1, 1.1, 1.9, 0, 2 },
                                              { 1, 0, 2.1, 2.9, 1, 4 },
                                              { 1, 2, 0.1, 0.9, 0, 5 } };
    QTest::newRow("stacked column, gap deleted") << true << true << true << 0.4 << stack
                                                 << Expected{ { 0, 0, 0, 1, 0, 1 },
                                                              { 0, 1, 1, 2, 0, 2 },
                                                              { 1, 0, 0, 1, 1, 4 },
                                                              { 1, 2, 2, 3, 0, 5 } };
}

// Builds a page from the row's options, draws it through the renderer of that type and compares
// every bar. The same renderer then draws a second time into a new device and a new map.
void TestBarColumn::slotSpans()
{
    QFETCH(bool, columns);
    QFETCH(bool, stacked);
    QFETCH(bool, deleteGap);
    QFETCH(double, ratio);
    QFETCH(QList<QList<double>>, series);
    QFETCH(Expected, bars);

    TabulonData3 doc;
    clearPage(doc);
    doc.options.BarCol_DeleteGap = deleteGap;
    doc.options.BarCol_WidthRatio = ratio;
    // Series i reads column i, so data set numbers, columns and slots all run in the same order.
    for (int i = 0; i < series.size(); ++i) {
        setValues(doc, i, series.at(i));
        setSeries(doc, i, barType(columns, stacked), i);
    }
    QScopedPointer<TabulonGraphPlane> g(makeRenderer(columns, stacked));
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(*g, doc, dev, map);
    compareDrawing(dev, *g, map, bars);

    // Drawing again gives the same bars: nothing is carried from one drawing to the next.
    TbnRecordingDevice again(QSize(800, 600));
    // A fresh map keeps the regions of the first drawing out of the second count.
    TbnRegionMap map2;
    draw(*g, doc, again, map2);
    compareDrawing(again, *g, map2, bars);
}

// Varies how the second of two column series is left out and states what that does to the
// categories, the slots and the value range.
void TestBarColumn::seriesWithoutSlots_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("categories");
    QTest::addColumn<double>("slot");   // width of each series' slot
    QTest::addColumn<double>("valueMax");

    // Series 0: 1, 2 in rows 0 and 1; series 1: 3, 4, 9 in rows 0 to 2.
    QTest::newRow("shown") << "shown" << 3.0 << 0.4 << 9.0;
    // Hidden: not drawn, but its category, its share of the range and its slot stay.
    QTest::newRow("hidden") << "hidden" << 3.0 << 0.4 << 9.0;
    // Ignored: nothing at all.
    QTest::newRow("ignored") << "ignored" << 2.0 << 0.8 << 2.0;
    // Every row masked: no category and no slot (the range still follows its statistics,
    // which leave masked cells out).
    QTest::newRow("masked") << "masked" << 2.0 << 0.8 << 2.0;
    // A series with a column type but no column takes no part either, so the page comes out as it
    // does for an ignored series.
    QTest::newRow("no column") << "no column" << 2.0 << 0.8 << 2.0;
}

// Draws two column series, the second one altered as the mode says. What it still takes up can be
// read from the extents and from the width of the bars of series 0.
void TestBarColumn::seriesWithoutSlots()
{
    QFETCH(QString, mode);
    QFETCH(double, categories);
    QFETCH(double, slot);
    QFETCH(double, valueMax);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2 });
    setValues(doc, 1, { 3, 4, 9 });
    setSeries(doc, 0, TbnGraphType::columnGraph, 0);
    setSeries(doc, 1, TbnGraphType::columnGraph, 1);
    if (mode == "hidden")
        doc.options.dataSets[1].hideGraph = true;
    else if (mode == "ignored")
        doc.options.dataSets[1].ignoreData = true;
    else if (mode == "no column")
        doc.options.dataSets[1].columns[0] = -1;
    else if (mode == "masked") {
        // The cells keep their values 3, 4 and 9 and only change kind, so an axis reaching 9 would
        // show that masked rows were still counted.
        for (int row = 0; row < 3; ++row)
            doc.columns[1].setKind(row, TbnCellMasked);
        doc.columns[1].invalidateStatistics();
    }
    TabulonGraphColumn g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);

    // Categories lie at 0..1, 1..2 and so on, so the upper end of the category axis equals their
    // number.
    QCOMPARE(g.extents.xMax, categories);
    QCOMPARE(g.extents.yMax, valueMax);
    // A slot of 0.4 leaves the right half of each group to series 1, and series 0 ends at 0.5.
    // With a slot of 0.8 it has the group to itself and ends at 0.9.
    Expected expected = { { 0, 0, 0.1, 0.1 + slot, 0, 1 }, { 0, 1, 1.1, 1.1 + slot, 0, 2 } };
    if (mode == "shown")
        expected << QList<double>{ 1, 0, 0.5, 0.9, 0, 3 } << QList<double>{ 1, 1, 1.5, 1.9, 0, 4 }
                 << QList<double>{ 1, 2, 2.5, 2.9, 0, 9 };
    compareDrawing(dev, g, map, expected);
    // compareDrawing looks only at data sets named in the expected list, and series 1 is not in it
    // here, so its absence from both passes is checked directly.
    if (mode != "shown") {
        QVERIFY(barsOf(dev, g, seriesColours[1]).fills.isEmpty());
        QVERIFY(barsOf(dev, g, seriesColours[1]).outlines.isEmpty());
    }
}

void TestBarColumn::frequencyColumn()
{
    // Values 1 .. 5 in A with their frequencies in B: each bar is as long as its row's
    // frequency, and the value axis reaches the largest frequency of a counting row.
    TabulonData3 doc;
    clearPage(doc);
    const int freqs[5] = { 2, 0, 5, 3, 9 };
    // The frequency cells carry the value of their row as well as its count, matching the number
    // typed into A.
    TabulonColumn3 &b = doc.columns[1];
    b.setUserType(TbnColumnFrequency);
    for (int row = 0; row < 5; ++row) {
        doc.columns[0].setText(row, QString::number(row + 1));
        b.setValueFromText(row, QString::number(row + 1));
        b.setFrequencyFromText(row, QString::number(freqs[row]));
    }
    b.setKind(4, TbnCellMasked); // its 9 neither draws nor stretches the axis
    doc.fixColumnTypes();
    QCOMPARE(b.type(), TbnColumnFrequency);
    b.invalidateStatistics();
    setSeries(doc, 0, TbnGraphType::columnGraph, 1);
    TabulonGraphColumn g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // The largest of the counting frequencies 2, 0, 5 and 3; the masked 9 would have made it 9.
    QCOMPARE(g.extents.yMax, 5.0);
    // Row 1 has the frequency 0 and still counts as a category; only the masked row 4 is left out.
    QCOMPARE(g.extents.xMax, 4.0);
    // The bar of row 1 runs from 0 to 0: it has no length but is drawn in both passes and has a
    // region like the others.
    compareDrawing(dev, g, map,
                   { { 0, 0, 0.1, 0.9, 0, 2 }, { 0, 1, 1.1, 1.9, 0, 0 }, { 0, 2, 2.1, 2.9, 0, 5 },
                     { 0, 3, 3.1, 3.9, 0, 3 } });
}

// Covers the four bar types with labels to the left of the counts, and one page whose counts stand
// in column 0, where there is no column to the left at all.
void TestBarColumn::countsWithoutValuesBeside_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<int>("column");
    // Counts beside colour names, or in the first column with nothing left of them.
    for (bool columns : { false, true }) {
        for (bool stacked : { false, true }) {
            const QByteArray name = QByteArray(columns ? "column" : "bar") + (stacked ? ", stacked" : "");
            QTest::newRow(name + ", beside labels") << columns << stacked << 1;
        }
    }
    QTest::newRow("column, first column") << true << false << 0;
}

// The counts are plain numbers whose column is then set to frequency, without a value for each row
// beside them. The bar lengths must come from the numbers themselves.
void TestBarColumn::countsWithoutValuesBeside()
{
    QFETCH(bool, columns);
    QFETCH(bool, stacked);
    QFETCH(int, column);
    // The counts 7, 5, 3, 4, 6, 2 set to frequency: each bar is as long as its count,
    // as its sector of a pie is large.
    TabulonData3 doc;
    clearPage(doc);
    const QStringList colours = { "red", "blue", "green", "white", "black", "silver" };
    const QList<double> counts = { 7, 5, 3, 4, 6, 2 };
    for (int row = 0; row < counts.size(); ++row) {
        // Column 0 has no left neighbour, so the colour names are typed only when there is one.
        if (column > 0)
            doc.columns[column - 1].setText(row, colours.at(row));
        doc.columns[column].setText(row, QString::number(counts.at(row)));
    }
    doc.columns[column].setUserType(TbnColumnFrequency);
    doc.fixColumnTypes();
    QCOMPARE(doc.columns[column].type(), TbnColumnFrequency);
    setSeries(doc, 0, barType(columns, stacked), column);
    QScopedPointer<TabulonGraphPlane> g(makeRenderer(columns, stacked));
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(*g, doc, dev, map);
    // The largest count, read from the y extents for columns and from the x extents for bars.
    QCOMPARE(columns ? g->extents.yMax : g->extents.xMax, 7.0);
    // Columns rows 0..5 from the left; bars rows 5..0 from the bottom.
    Expected bars;
    for (int row = 0; row < counts.size(); ++row) {
        // Six rows fill the categories 0 to 5. Row 0 starts at 0.1 as a column and at 5.1 as a
        // bar; with a single series the bar takes the full 0.8.
        const double at = (columns ? row : 5 - row) + 0.1;
        bars << QList<double>{ 0, double(row), at, at + 0.8, 0, counts.at(row) };
    }
    compareDrawing(dev, *g, map, bars);
}

void TestBarColumn::stackTotalsReachTheValueAxis_data()
{
    QTest::addColumn<bool>("columns");
    QTest::newRow("stacked column") << true;
    QTest::newRow("stacked bar") << false;
}

// The value axis of a stacked page has to reach the tallest stack, here 7, although the largest
// single value is 6.
void TestBarColumn::stackTotalsReachTheValueAxis()
{
    QFETCH(bool, columns);
    // Row 0: 2 + 3 = 5; row 1: 1 + 6 = 7; row 2: 4 alone.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 2, 1 });
    setValues(doc, 1, { 3, none, 4 });
    setValues(doc, 2, { none, 6 });
    // The flag true in barType selects the stacked variant for all three series.
    for (int i = 0; i < 3; ++i)
        setSeries(doc, i, barType(columns, true), i);
    QScopedPointer<TabulonGraphPlane> g(makeRenderer(columns, true));
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(*g, doc, dev, map);
    QCOMPARE(columns ? g->extents.yMax : g->extents.xMax, 7.0);
    QCOMPARE(columns ? g->extents.xMax : g->extents.yMax, 3.0);
    QCOMPARE(columns ? g->extents.yMin : g->extents.xMin, 0.0);
    // The counts were cleared for the drawing passes, and the second pass stacked anew.
    QCOMPARE(g->extents.bins.size(), 3);
    // Categories: columns rows 0, 1, 2 from the left; bars rows 2, 1, 0 from the bottom.
    const auto at = [&](int row) { return columns ? row + 0.1 : 2 - row + 0.1; };
    // Row 1 shows a piece that skips a series: series 1 is empty there, so the 6 of series 2
    // stands directly on the 1 of series 0 and ends at 7.
    compareDrawing(dev, *g, map,
                   { { 0, 0, at(0), at(0) + 0.8, 0, 2 },
                     { 0, 1, at(1), at(1) + 0.8, 0, 1 },
                     { 1, 0, at(0), at(0) + 0.8, 2, 5 },
                     { 1, 2, at(2), at(2) + 0.8, 0, 4 },
                     { 2, 1, at(1), at(1) + 0.8, 1, 7 } });
    // The second pass left each bin at its stack's total.
    for (const TabulonValue &bin : qAsConst(g->extents.bins)) {
        // The bin's value is its category in row order for bars as well as for columns, so one
        // table serves both. Counts carried over from the first pass would give 10, 14 and 8.
        const double totals[3] = { 5, 7, 4 };
        QCOMPARE(bin.frequency, totals[int(bin.value)]);
    }
}

void TestBarColumn::histogramBesideColumnsChangesNoSlot()
{
    // A histogram pools its class width into the extents' smallest gap; the columns'
    // slots do not depend on it.
    TabulonData3 doc;
    // The histogram is data set 1, between the two column series, so that data set numbers and
    // slot numbers no longer run together.
    clearPage(doc);
    setValues(doc, 0, { 1, 2 });
    setValues(doc, 1, { 3, 4 });
    setValues(doc, 2, { 0.5, 0.7, 0.9 });
    setSeries(doc, 0, TbnGraphType::columnGraph, 0);
    setSeries(doc, 1, TbnGraphType::histogram, 2);
    setSeries(doc, 2, TbnGraphType::columnGraph, 1);
    doc.options.Histogram_Width = 1;
    TabulonGraphColumn g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    // The width of 1 set for the histogram, not the 0.2 between its values.
    QCOMPARE(g.extents.minGap, 1.0);
    QCOMPARE(g.extents.barSeries, 2);
    // Slot numbers count from 1 and pass over series without bars: data set 2 is the second column
    // series and gets number 2, hence the slot 0.5..0.9 below.
    QCOMPARE(qobject_cast<TbnGCBarGraphKind *>(g.component(2))->seriesNumber, 2);
    compareDrawing(dev, g, map,
                   { { 0, 0, 0.1, 0.5, 0, 1 }, { 0, 1, 1.1, 1.5, 0, 2 }, { 2, 0, 0.5, 0.9, 0, 3 },
                     { 2, 1, 1.5, 1.9, 0, 4 } });
}

void TestBarColumn::barSeriesOnAPlainPlanePage()
{
    // Column series on a page whose renderer is the plain plane (its first series is a
    // histogram) still share their groups by the number of series with bars.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3 });
    setValues(doc, 1, { 4, 5 });
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    setSeries(doc, 1, TbnGraphType::columnGraph, 0);
    setSeries(doc, 2, TbnGraphType::columnGraph, 1);
    // The plain plane is made directly, as the renderer of a page that starts with a histogram
    // would be.
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(g, doc, dev, map);
    QCOMPARE(g.extents.barSeries, 2);
    for (int i = 1; i <= 2; ++i) {
        auto *c = qobject_cast<TbnGCBarGraphKind *>(g.component(i));
        QVERIFY(c);
        // The histogram in data set 0 takes no number, so data sets 1 and 2 become the first and
        // second bar series.
        QCOMPARE(c->seriesNumber, i);
        // Half of the group's 0.8, since two series share it.
        QVERIFY(near(c->barEnd - c->barStart, 0.4));
    }
    // Three bars from column 0 and two from column 1; the histogram adds no region.
    QCOMPARE(map.regions.size(), 5);
}

void TestBarColumn::labelsBesideTheirBars_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<QStringList>("labels");
    // Rows 0, 1 and 3 hold values; row 2 is empty, so Cat has no bar.
    QTest::newRow("column") << true << QStringList{ "Ann", "Ben", "Dan" };
    // Labels are listed along the axis from its low end, which is the bottom on a bar graph, so
    // the last row comes first.
    QTest::newRow("bar") << false << QStringList{ "Dan", "Ben", "Ann" };
}

// Compares the label list given to the axis and then the texts actually drawn, so that a name
// beside the wrong bar fails even if the list is right.
void TestBarColumn::labelsBesideTheirBars()
{
    QFETCH(bool, columns);
    QFETCH(QStringList, labels);

    TabulonData3 doc;
    clearPage(doc);
    const QStringList names = { "Ann", "Ben", "Cat", "Dan" };
    for (int row = 0; row < names.size(); ++row)
        doc.columns[0].setText(row, names[row]);
    setValues(doc, 1, { 4, 6, none, 2 });
    setSeries(doc, 0, barType(columns, false), 1);
    QScopedPointer<TabulonGraphPlane> g(makeRenderer(columns, false));
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(*g, doc, dev, map);

    // Taken from the renderer's options, where the labels for this drawing are found; the flag
    // checked further down is on the document's options.
    const KvOptionAxis &category = columns ? g->options.plane.xAxis : g->options.plane.yAxis;
    const KvOptionAxis &value = columns ? g->options.plane.yAxis : g->options.plane.xAxis;
    QCOMPARE(category.categoryLabels, labels);
    QVERIFY(value.categoryLabels.isEmpty());
    QVERIFY(doc.options.categoryLabelsApplied);

    // Each name is drawn beside its own bar: its middle lies within the bar's span along
    // the category axis.
    const int rows[3] = { 0, 1, 3 };
    for (int i = 0; i < 3; ++i) {
        const QString name = names[rows[i]];
        const TbnRegionRec *rec = nullptr;
        // The page has a single series, so the row number alone identifies a region.
        for (const TbnRegionRec &r : map.regions)
            if (r.point == rows[i])
                rec = &r;
        QVERIFY(rec);
        int found = 0;
        for (const TbnRecordedItem &t : dev.items(TbnRecordedItem::Text)) {
            if (t.text != name)
                continue;
            ++found;
            // Only the position along the category axis is compared: x for columns, y for bars.
            // Across it the label stands outside the bar, next to the axis.
            const QPointF mid = t.mappedRect().center();
            if (columns)
                QVERIFY2(mid.x() > rec->bounds.left() && mid.x() < rec->bounds.right(), qPrintable(name));
            else
                QVERIFY2(mid.y() > rec->bounds.top() && mid.y() < rec->bounds.bottom(), qPrintable(name));
        }
        // Also fails when a name is not drawn at all, in which case the checks inside the loop
        // would never have run.
        QCOMPARE(found, 1);
    }
    for (const TbnRecordedItem &t : dev.items(TbnRecordedItem::Text))
        QVERIFY(t.text != QStringLiteral("Cat"));
}

// Highlights the middle one of three rows and checks that its fill and its outline change colour
// while the bars on either side keep theirs.
void TestBarColumn::highlightedRows()
{
    for (bool stacked : { false, true }) {
        TabulonData3 doc;
        clearPage(doc);
        setValues(doc, 0, { 1, 2, 3 });
        doc.columns[0].setKind(1, TbnCellHighlighted);
        setSeries(doc, 0, barType(true, stacked), 0);
        const KvOptionDataSet &ds = doc.options.dataSets[0];
        // The expected colours are read from the series options: fillBrush for ordinary rows,
        // effectiveBrush and effectivePen for highlighted ones.
        const QColor fill = ds.fillBrush().color();
        const QColor highlightFill = ds.effectiveBrush().color();
        const QColor highlightPen = ds.effectivePen().color();
        // If a highlight colour equalled the normal one, the comparisons below would pass without
        // showing anything.
        QVERIFY(highlightFill.rgb() != fill.rgb());
        QVERIFY(highlightPen.rgb() != seriesColours[0].rgb());

        QScopedPointer<TabulonGraphPlane> g(makeRenderer(true, stacked));
        TbnRecordingDevice dev(QSize(800, 600));
        TbnRegionMap map;
        draw(*g, doc, dev, map);
        // The fill and the line highlight may differ and barsOf takes one highlight colour, so it
        // runs twice: here for the fills, further down for the outlines.
        const Drawing d = barsOf(dev, *g, seriesColours[0], highlightFill);
        QCOMPARE(d.fills.size(), 3);
        QCOMPARE(d.fills[0].colour.rgb(), fill.rgb());
        // Transparency is used as the alpha of the fill, so a higher number means a more opaque
        // bar.
        QCOMPARE(d.fills[0].colour.alpha(), ds.Transparency);
        QCOMPARE(d.fills[1].colour.rgb(), highlightFill.rgb());
        QCOMPARE(d.fills[2].colour.rgb(), fill.rgb());
        const Drawing outlines = barsOf(dev, *g, seriesColours[0], highlightPen);
        QCOMPARE(outlines.outlines.size(), 3);
        QCOMPARE(outlines.outlines[0].colour.rgb(), seriesColours[0].rgb());
        QCOMPARE(outlines.outlines[1].colour.rgb(), highlightPen.rgb());
        QCOMPARE(outlines.outlines[2].colour.rgb(), seriesColours[0].rgb());
        QCOMPARE(map.regions.size(), 3);
    }
}

// valueMin and valueMax are the ends that the automatic value axis must have. They include 0,
// where the bars start, even when every value lies on one side of it.
void TestBarColumn::negativeValues_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<bool>("stacked");
    QTest::addColumn<QList<QList<double>>>("series");
    QTest::addColumn<double>("valueMin");
    QTest::addColumn<double>("valueMax");

    QTest::newRow("positive column") << true << false << QList<QList<double>>{ { 3, 1, 5 } } << 0.0 << 5.0;
    QTest::newRow("mixed column") << true << false << QList<QList<double>>{ { 3, -2, 5 } } << -2.0 << 5.0;
    QTest::newRow("mixed bar") << false << false << QList<QList<double>>{ { 3, -2, 5 } } << -2.0 << 5.0;
    // All below 0: the range runs from the lowest value up to 0, where the bars start.
    QTest::newRow("negative bar") << false << false << QList<QList<double>>{ { -3, -1 } } << -3.0 << 0.0;
    // Stacks: row 0 runs 4 then 4 - 6 = -2; row 1 runs -1 then -1 + 2 = 1. The pieces
    // reach from -2 up to 4.
    QTest::newRow("stacked column") << true << true << QList<QList<double>>{ { 4, -1 }, { -6, 2 } } << -2.0 << 4.0;
    QTest::newRow("stacked bar") << false << true << QList<QList<double>>{ { 4, -1 }, { -6, 2 } } << -2.0 << 4.0;
    // The totals are 4 + 6 = 10 and 1 + 2 = 3, so the range ends at 10 and not at the largest
    // value, 6.
    QTest::newRow("positive stack") << true << true << QList<QList<double>>{ { 4, 1 }, { 6, 2 } } << 0.0 << 10.0;
}

// Checks the range three ways: in the extents, in the axis options and in the start and end of the
// bars.
void TestBarColumn::negativeValues()
{
    QFETCH(bool, columns);
    QFETCH(bool, stacked);
    QFETCH(QList<QList<double>>, series);
    QFETCH(double, valueMin);
    QFETCH(double, valueMax);

    TabulonData3 doc;
    clearPage(doc);
    for (int i = 0; i < series.size(); ++i) {
        setValues(doc, i, series.at(i));
        setSeries(doc, i, barType(columns, stacked), i);
    }
    QScopedPointer<TabulonGraphPlane> g(makeRenderer(columns, stacked));
    TbnRecordingDevice dev(QSize(800, 600));
    TbnRegionMap map;
    draw(*g, doc, dev, map);
    QCOMPARE(columns ? g->extents.yMin : g->extents.xMin, valueMin);
    QCOMPARE(columns ? g->extents.yMax : g->extents.xMax, valueMax);
    // The automatic range reaches the axis.
    const KvOptionAxis &axis = columns ? g->options.plane.yAxis : g->options.plane.xAxis;
    // The axis options hold their ends as text, so they are parsed before being compared as
    // numbers.
    QCOMPARE(parseNumber(axis.Min, true), valueMin);
    QCOMPARE(parseNumber(axis.Max, true), valueMax);
    // Every bar of the first series starts at 0 and ends at its value.
    const Drawing d = barsOf(dev, *g, seriesColours[0]);
    QCOMPARE(d.fills.size(), series[0].size());
    for (int row = 0; row < series[0].size(); ++row) {
        QVERIFY(near(d.fills[row].valLow, 0));
        // Compared with its sign: the bar for -2 has to end at -2, below its start.
        QVERIFY(near(d.fills[row].valHigh, series[0][row]));
    }
}

void TestBarColumn::pageWithoutCountingRows_data()
{
    QTest::addColumn<bool>("columns");
    QTest::addColumn<bool>("stacked");
    QTest::newRow("bar") << false << false;
    QTest::newRow("column") << true << false;
    QTest::newRow("stacked bar") << false << true;
    QTest::newRow("stacked column") << true << true;
}

// Three series that have a column but no row to count. The page must still draw, with no bars, no
// regions and all extents at 0.
void TestBarColumn::pageWithoutCountingRows()
{
    QFETCH(bool, columns);
    QFETCH(bool, stacked);
    // One series on an empty column, one whose every value is masked, one with labels.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 1, { 5, 7 });
    doc.columns[1].setKind(0, TbnCellMasked);
    doc.columns[1].setKind(1, TbnCellMasked);
    doc.columns[1].invalidateStatistics();
    doc.columns[2].setText(0, QStringLiteral("word"));
    for (int i = 0; i < 3; ++i)
        setSeries(doc, i, barType(columns, stacked), i);
    QScopedPointer<TabulonGraphPlane> g(makeRenderer(columns, stacked));
    TbnRecordingDevice dev(QSize(600, 400));
    TbnRegionMap map;
    draw(*g, doc, dev, map);
    QCOMPARE(g->extents.xMin, 0.0);
    QCOMPARE(g->extents.xMax, 0.0);
    QCOMPARE(g->extents.yMin, 0.0);
    QCOMPARE(g->extents.yMax, 0.0);
    QVERIFY(map.regions.isEmpty());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(barsOf(dev, *g, seriesColours[i]).fills.isEmpty());
        QVERIFY(barsOf(dev, *g, seriesColours[i]).outlines.isEmpty());
    }
    const KvOptionAxis &category = columns ? g->options.plane.xAxis : g->options.plane.yAxis;
    // The axis gets a list holding one empty label, which is not the same as an empty list.
    QCOMPARE(category.categoryLabels, QStringList{ QString() });
    // Without counting rows a series gets no slot and its number stays at -1.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(qobject_cast<TbnGCBarGraphKind *>(g->component(i))->seriesNumber, -1);
    // The plane and its axes are still there.
    QVERIFY(!map.planeRegions[15].isEmpty());
}

void TestBarColumn::farValuesAndFixedRanges()
{
    // Values near the missing-value sentinel and a value range fixed far from them: the
    // bars are painted into a real picture and their regions saturate instead of
    // overflowing.
    for (bool stacked : { false, true }) {
        for (bool columns : { false, true }) {
            TabulonData3 doc;
            clearPage(doc);
            setValues(doc, 0, { 999999999999.0, -5e11, 3, 0.5 });
            setValues(doc, 1, { 999999999999.0, 999999999999.0 });
            setSeries(doc, 0, barType(columns, stacked), 0);
            setSeries(doc, 1, barType(columns, stacked), 1);
            // The range is fixed on the value axis, which is y for columns and x for bars, and
            // must be set before the document is drawn.
            KvOptionAxis &v = columns ? doc.options.plane.yAxis : doc.options.plane.xAxis;
            v.AutoMin = v.AutoMax = false;
            v.Min = QStringLiteral("0");
            // On an axis from 0 to 0.001, a value of 999999999999 lies about 10^15 axis lengths
            // away, far beyond what an int pixel coordinate can hold.
            v.Max = QStringLiteral("0.001");
            QScopedPointer<TabulonGraphPlane> g(makeRenderer(columns, stacked));
            g->setData(&doc);
            // A real image is used in place of the recording device, so that the raster engine has
            // to cope with these coordinates too.
            QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            TbnRegionMap map;
            {
                QPainter p(&image);
                g->draw(&p, image.rect(), &map, false);
            }
            // Four values and two values: bars that reach outside the picture keep their regions.
            QCOMPARE(map.regions.size(), 6);
            for (const TbnRegionRec &r : map.regions) {
                QVERIFY(std::isfinite(r.bounds.left()) && std::isfinite(r.bounds.right()));
                QVERIFY(r.bounds.left() >= double(INT_MIN) && r.bounds.top() >= double(INT_MIN));
                QVERIFY(r.bounds.width() >= 0 && r.bounds.height() >= 0);
                // The widest a rectangle can be when both of its edges are held within the range
                // of int.
                QVERIFY(r.bounds.width() <= double(INT_MAX) - double(INT_MIN));
            }
        }
    }
}

void TestBarColumn::renderSaveReopenRender_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("bar") << int(TbnGraphType::barGraph);
    QTest::newRow("column") << int(TbnGraphType::columnGraph);
    QTest::newRow("stacked bar") << int(TbnGraphType::stackedBarGraph);
    QTest::newRow("stacked column") << int(TbnGraphType::stackedColumnGraph);
}

// Draws a page, writes and reads it, and draws the copy. The first picture is also checked on its
// own, so that two equally wrong pictures do not pass.
void TestBarColumn::renderSaveReopenRender()
{
    QFETCH(int, type);
    const QColor background(250, 240, 200);
    TabulonWidget page(true, true, 1.0);
    TabulonData3 *doc = page.document();
    clearPage(*doc);
    doc->options.title = QStringLiteral("Marks");
    doc->options.General_ShowLegend = true;
    // A grid line showing through a translucent bar would change the pixel read at its middle.
    doc->options.plane.grid.ShowGrid = false;
    // The blending check needs to know the colour behind the bars.
    doc->options.plane.FillBackground = true;
    doc->options.plane.BackgroundColor = background;
    const QStringList names = { "Ann", "Ben", "Cat", "Dan" };
    for (int row = 0; row < names.size(); ++row)
        doc->columns[0].setText(row, names[row]);
    setValues(*doc, 1, { 4, 6, none, 2 });
    setValues(*doc, 2, { 3, 1, 5, 2 });
    setSeries(*doc, 0, type, 1);
    setSeries(*doc, 1, type, 2);
    doc->options.dataSets[1].dsPen.setColor(QColor(200, 30, 30));

    const QImage first = renderImage(page);
    // Kept from the first rendering for comparison with the reopened page.
    const QVector<TbnRegionRec> regions = page.regionMap.regions;
    // Three values in column 1 and four in column 2.
    QCOMPARE(regions.size(), 7);

    // The pixel at the middle of every bar is its series' fill over the background.
    for (const TbnRegionRec &r : regions) {
        const QColor fill = doc->options.dataSets[r.dataSet].fillBrush().color();
        // The middle of the region is well away from the outline, so the pixel shows the fill
        // alone.
        const QPoint centre = r.bounds.center().toPoint();
        const QColor got = first.pixelColor(centre);
        QVERIFY2(closeColour(got, blended(fill, background)),
                 qPrintable(QStringLiteral("set %1 row %2 at (%3, %4): %5, expected %6")
                                .arg(r.dataSet).arg(r.point).arg(centre.x()).arg(centre.y())
                                .arg(got.name(), blended(fill, background).name())));
    }

    TabulonWidget reopened(true, true, 1.0);
    QVERIFY(TbnGraphTest::reopenPage(page, reopened));
    const QImage second = renderImage(reopened);
    // The renderer type is read after rendering, and must again be the type of the series that was
    // saved.
    QCOMPARE(reopened.rendererType(), type);
    QCOMPARE(imageDifference(first, second, UINT_MAX), 0u);
    QCOMPARE(reopened.regionMap.regions, regions);
}

// Presses the middle of a drawn bar and checks that the signal names the data set and the row
// behind it.
void TestBarColumn::pressOnABarGrabsItsRow()
{
    TabulonWidget page(true, true, 1.0);
    // The press below uses a region's coordinates unchanged as its position, so the page must not
    // be scaled.
    page.setZoom(1.0);
    TabulonData3 *doc = page.document();
    clearPage(*doc);
    setValues(*doc, 3, { 2, none, 7 });
    setSeries(*doc, 0, TbnGraphType::barGraph, 3);
    // The picture itself is not needed; rendering fills the region map that the press is looked up
    // in.
    renderImage(page);
    QCOMPARE(page.regionMap.regions.size(), 2);
    // Row 1 is empty, so the second bar belongs to row 2. Choosing it shows that the region holds
    // the row of the data table and not the number of the bar.
    const TbnRegionRec bar = page.regionMap.regions.at(1);
    QCOMPARE(bar.point, 2);
    // The spy has to exist before the press, since it records only signals sent after it was made.
    QSignalSpy grab(page.uiManager(), &TbnUiManager::grabData);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, bar.bounds.center(), Qt::LeftButton);
    QVERIFY(page.uiManager()->mousePress(&press, &page));
    QCOMPARE(grab.count(), 1);
    // The first argument of the first signal, unpacked from its QVariant.
    const TbnRegionRec got = grab.at(0).at(0).value<TbnRegionRec>();
    QCOMPARE(got.dataSet, 0);
    QCOMPARE(got.point, 2);
}

// Makes main with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestBarColumn)
#include "tst_barcolumn.moc"
