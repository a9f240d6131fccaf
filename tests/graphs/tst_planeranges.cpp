// Every plane graph draws data of either sign, near zero or far from it, wholly inside
// its picture: each value where it belongs on its axis, both axes with their scale
// numbers and names inside the page. And a page whose titles leave the plane no room
// draws no squashed plot.

#include <QtTest>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

#include "kvaxis5.h"
#include "kvlabelaxis2.h"
#include "kvplane5.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"
#include "tbntestsupport.h"

namespace {

const QSize pageSize(800, 600);

// Each axis's numbers and name in a size of their own, to tell them apart in the drawing.
const int xNumberPoints = 9, yNumberPoints = 11, xNamePoints = 13, yNamePoints = 15;

enum ValueAxis { OnX, OnY, OnBoth, XOnly };

// Which axis a graph type puts its values on: a one-column type its one column (B),
// across (onX) or up; the two-column types A across and B up, the link graphs both
// columns along one axis. Histograms, polygons, curves and links draw no grabbable points.
struct TypeCase
{
    const char *name;
    int type;
    bool onX;
    bool grabbable;
};

const TypeCase typeCases[] = {
    { "scatter", TbnGraphType::scattergraph, false, true },
    { "residual", TbnGraphType::residualsGraph, false, true },
    { "line", TbnGraphType::lineGraph, false, true },
    { "column", TbnGraphType::columnGraph, false, true },
    { "stacked column", TbnGraphType::stackedColumnGraph, false, true },
    { "bar", TbnGraphType::barGraph, true, true },
    { "stacked bar", TbnGraphType::stackedBarGraph, true, true },
    { "box across", TbnGraphType::boxWhiskerH, true, true },
    { "box upright", TbnGraphType::boxWhiskerV, false, true },
    { "link across", TbnGraphType::linkGraphH, true, false },
    { "link upright", TbnGraphType::linkGraphV, false, false },
    { "dot", TbnGraphType::dotPlot, true, true },
    { "histogram", TbnGraphType::histogram, true, false },
    { "stacked histogram", TbnGraphType::stackedHistogram, true, false },
    { "cumulative histogram", TbnGraphType::cumHistogram, true, false },
    { "stacked cumulative histogram", TbnGraphType::stackedCumHistogram, true, false },
    { "frequency polygon", TbnGraphType::freqPolygon, true, false },
    { "stacked frequency polygon", TbnGraphType::stackedFreqPolygon, true, false },
    { "cumulative frequency", TbnGraphType::cumFrequency, true, false },
};

struct DataCase
{
    const char *name;
    QList<double> a, b;
};

// Values as a teacher types them: A an explanatory variable, B the measurements.
const DataCase dataCases[] = {
    { "below zero", { 1, 2, 3, 4, 5 }, { -20, -25, -30, -35, -38 } },
    { "both below zero", { -1, -2, -3, -4, -5 }, { -20, -25, -30, -35, -38 } },
    { "far above zero", { 1, 2, 3, 4, 5 }, { 120, 126, 131, 135, 138 } },
    { "far below zero", { 101, 102, 103, 104, 105 }, { -120, -126, -131, -135, -138 } },
    { "mixed signs", { -2, -1, 0, 1, 2 }, { -20, 5, -3, 12, 30 } },
    // country populations
    { "hundreds of millions", { 1, 2, 3, 4, 5 }, { 1412000000, 1408000000, 333000000, 275000000, 231000000 } },
    { "near a million millions", { 950000000000, 1200000000000, 1700000000000, 2400000000000, 3000000000000 },
      { 950000000000, 1500000000000, 2000000000000, 2500000000000, 3000000000000 } },
    { "millionths", { 0.000012, 0.000025, 0.000041, 0.000063, 0.000087 },
      { 0.000015, 0.000029, 0.000044, 0.000061, 0.000087 } },
    // a thousand below zero, a tenth apart
    { "-1000.9 to -1000.1", { 1, 2, 3, 4, 5, 6, 7, 8, 9 },
      { -1000.9, -1000.8, -1000.7, -1000.6, -1000.5, -1000.4, -1000.3, -1000.2, -1000.1 } },
    { "-5000.4 to -5000.05", { 1, 2, 3, 4, 5, 6, 7, 8 },
      { -5000.4, -5000.35, -5000.3, -5000.25, -5000.2, -5000.15, -5000.1, -5000.05 } },
};

// Values far beyond a billion, and their negatives: 1E20 to 8E20, ... 1E300 to 8E300.
QList<DataCase> farCases()
{
    static QList<QByteArray> names;
    QList<DataCase> cases;
    for (int e : { 20, 25, 40, 100, 300 })
        for (int sign : { 1, -1 }) {
            DataCase d;
            names.append(QStringLiteral("%1E%2").arg(sign).arg(e).toLatin1());
            d.name = names.last().constData();
            for (double m : { 1.0, 2.0, 3.5, 5.0, 7.0, 1.5, 4.0, 6.0, 8.0 }) {
                d.a << sign * QStringLiteral("%1e%2").arg(d.a.size() + 1).arg(e).toDouble();
                d.b << sign * QStringLiteral("%1e%2").arg(m).arg(e).toDouble();
            }
            cases.append(d);
        }
    return cases;
}

// A value as a teacher types it: whole numbers in full, millionths in decimals (an
// exponent's minus would read as a class interval), tenths as they are and numbers
// beyond a million millions with their power of ten ("8E40").
QString typed(double v)
{
    if (std::fabs(v) < 1)
        return QString::number(v, 'f', 6);
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(v, 'f', 0);
    return QString::number(v, 'g', 15).toUpper().remove(QLatin1Char('+'));
}

void setUpPage(TabulonData3 &doc, int type, const QList<double> &a, const QList<double> &b)
{
    for (int row = 0; row < a.size(); ++row) {
        doc.columns[0].setText(row, typed(a[row]));
        doc.columns[1].setText(row, typed(b[row]));
    }
    doc.columns[0].invalidateStatistics();
    doc.columns[1].invalidateStatistics();
    doc.fixColumnTypes();

    KvOptionTabulon3 &o = doc.options;
    o.title.clear();
    o.General_ShowLegend = false;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = o.dataSets[i];
        ds.graphType = type;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
    }
    KvOptionDataSet &ds = o.dataSets[0];
    if (graphTypeColumnCount(type) == 2) {
        ds.columns[0] = 0;
        ds.columns[1] = 1;
    } else {
        ds.columns[0] = 1;
    }
    const QString family = QStringLiteral("Liberation Sans");
    o.plane.xAxis.ScaleFont = QFont(family, xNumberPoints);
    o.plane.yAxis.ScaleFont = QFont(family, yNumberPoints);
    o.plane.xAxis.NotateEndFont = QFont(family, xNamePoints);
    o.plane.yAxis.NotateEndFont = QFont(family, yNamePoints);
    o.plane.xAxis.NotateEnd = QStringLiteral("x");
    o.plane.yAxis.NotateEnd = QStringLiteral("y");
}

// The page drawn on the whole device by a renderer of its type; null when the type is
// not drawn on a plane.
TabulonGraphPlane *drawnPage(TabulonData3 &doc, int type, TbnRecordingDevice &dev, TbnRegionMap &map,
                             std::unique_ptr<TabulonGraphBase> &renderer)
{
    renderer.reset(TabulonWidget::createRenderer(type));
    auto *graph = dynamic_cast<TabulonGraphPlane *>(renderer.get());
    if (!graph)
        return nullptr;
    graph->setData(&doc);
    QPainter painter(&dev);
    graph->draw(&painter, QRect(QPoint(0, 0), dev.size()), &map, false);
    return graph;
}

// Where an item lies on the page.
QRectF pageBox(const TbnRecordedItem &item)
{
    switch (item.kind) {
    case TbnRecordedItem::Line: {
        const QLineF l = item.mappedLine();
        return QRectF(l.p1(), l.p2()).normalized();
    }
    case TbnRecordedItem::Polyline:
    case TbnRecordedItem::Polygon:
    case TbnRecordedItem::Point:
        return item.mappedPoints().boundingRect();
    case TbnRecordedItem::Path:
        return item.transform.map(item.path).boundingRect();
    default:
        return item.mappedRect();
    }
}

bool within(const QRectF &box, const QRectF &page)
{
    return box.left() >= page.left() && box.top() >= page.top() && box.right() <= page.right()
        && box.bottom() <= page.bottom();
}

struct Drawn
{
    QList<QRectF> numbers;
    QList<double> values; // the numbers read as numbers
    QList<QRectF> names;
};

Drawn textsIn(const TbnRecordingDevice &dev, int numberPoints, int namePoints)
{
    Drawn d;
    QStringList numberTexts;
    for (const TbnRecordedItem &t : dev.items(TbnRecordedItem::Text)) {
        if (t.text.trimmed().isEmpty())
            continue;
        if (t.font.pointSize() == numberPoints) {
            // A number with its power of ten is set in pieces ("2", "E", "20") side by
            // side on one line: they read as one number. Its minus is a piece of its own,
            // set a little apart from the digits as the typesetter sets a sign.
            const QRectF r = t.mappedRect();
            const bool afterSign = !numberTexts.isEmpty() && numberTexts.last() == QString(QChar(0x2013));
            const double join = afterSign ? r.height() / 4 : 1.5;
            if (!d.numbers.isEmpty() && std::fabs(d.numbers.last().top() - r.top()) < 0.5
                && std::fabs(d.numbers.last().right() - r.left()) < join) {
                d.numbers.last() = d.numbers.last().united(r);
                numberTexts.last() += t.text;
            } else {
                d.numbers.append(r);
                numberTexts.append(t.text);
            }
        } else if (t.font.pointSize() == namePoints) {
            d.names.append(t.mappedRect());
        }
    }
    for (QString text : qAsConst(numberTexts)) {
        bool ok = false;
        // (the minus is set as a dash)
        const double v = text.trimmed().replace(QChar(0x2013), QLatin1Char('-')).toDouble(&ok);
        d.values.append(ok ? v : std::nan(""));
    }
    return d;
}

// Numbers further along their axis read larger values: right on x, up on y.
bool numbersInOrder(const Drawn &d, bool vertical)
{
    for (int i = 0; i < d.numbers.size(); ++i)
        for (int j = 0; j < d.numbers.size(); ++j) {
            if (std::isnan(d.values[i]) || std::isnan(d.values[j]) || !(d.values[i] < d.values[j]))
                continue;
            const QPointF a = d.numbers[i].center(), b = d.numbers[j].center();
            if (vertical ? !(b.y() < a.y()) : !(b.x() > a.x()))
                return false;
        }
    return true;
}

} // namespace

class TestPlaneRanges : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }
    void everyValueInsideThePicture_data();
    void everyValueInsideThePicture();
    void pageWithoutRoomDrawsNoFlatPlot_data();
    void pageWithoutRoomDrawsNoFlatPlot();
};

void TestPlaneRanges::everyValueInsideThePicture_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("onX");
    QTest::addColumn<bool>("grabbable");
    QTest::addColumn<QList<double>>("a");
    QTest::addColumn<QList<double>>("b");
    QTest::addColumn<bool>("broken");
    QList<DataCase> cases(std::begin(dataCases), std::end(dataCases));
    cases += farCases();
    for (const DataCase &d : qAsConst(cases))
        for (const TypeCase &t : typeCases)
            for (bool broken : { true, false }) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2%3")
                                             .arg(QLatin1String(d.name), QLatin1String(t.name),
                                                  broken ? QStringLiteral(", broken scales") : QString())))
                    << t.type << t.onX << t.grabbable << d.a << d.b << broken;
            }
}

void TestPlaneRanges::everyValueInsideThePicture()
{
    QFETCH(int, type);
    QFETCH(bool, onX);
    QFETCH(bool, grabbable);
    QFETCH(QList<double>, a);
    QFETCH(QList<double>, b);
    QFETCH(bool, broken);

    TabulonData3 doc;
    setUpPage(doc, type, a, b);
    doc.options.plane.xAxis.AllowBreakScale = broken;
    doc.options.plane.yAxis.AllowBreakScale = broken;
    TbnRecordingDevice dev(pageSize);
    TbnRegionMap map;
    std::unique_ptr<TabulonGraphBase> renderer;
    auto *graph = drawnPage(doc, type, dev, map, renderer);
    QVERIFY(graph);
    const QRectF page(QPointF(-0.5, -0.5), QSizeF(pageSize) + QSizeF(1, 1));

    // Nothing is drawn off the page: no column hangs from above it, no number sits there.
    for (const TbnRecordedItem &item : dev.items())
        QVERIFY2(within(pageBox(item), page),
                 qPrintable(QStringLiteral("%1 drawn at %2, %3 to %4, %5")
                                .arg(TbnRecordedItem::kindName(item.kind))
                                .arg(pageBox(item).left()).arg(pageBox(item).top())
                                .arg(pageBox(item).right()).arg(pageBox(item).bottom())));

    // Every drawn value can be grabbed on the page, inside the plane's data area.
    const KvPlane5 &plane = graph->plane;
    const QRectF data = QRectF(map.planeRegions[15]).adjusted(-1, -1, 1, 1);
    if (grabbable)
        QVERIFY(!map.regions.isEmpty());
    for (const TbnRegionRec &r : map.regions)
        QVERIFY2(data.contains(r.bounds.center()),
                 qPrintable(QStringLiteral("row %1 at %2, %3").arg(r.point).arg(r.bounds.center().x()).arg(r.bounds.center().y())));
    QVERIFY(within(data, page));
    // The scale numbers take the room they are drawn in, whatever the size of the values:
    // the data area keeps most of the page.
    QVERIFY2(data.width() >= 0.75 * pageSize.width() && data.height() >= 0.75 * pageSize.height(),
             qPrintable(QStringLiteral("data area %1 x %2").arg(data.width()).arg(data.height())));

    // Each value lies inside the data area, a larger value further right or up.
    QList<double> xs, ys;
    if (type == TbnGraphType::linkGraphH)
        xs = a + b;
    else if (type == TbnGraphType::linkGraphV)
        ys = a + b;
    else if (graphTypeColumnCount(type) == 2) {
        xs = a;
        if (type != TbnGraphType::residualsGraph)
            ys = b;
    } else if (onX) {
        xs = b;
    } else {
        ys = b;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    for (int i = 0; i < xs.size(); ++i) {
        const KvPoint p = plane.dataToScreen(xs[i], plane.axisY->rangeMin);
        QVERIFY2(p.x >= data.left() && p.x <= data.right(), qPrintable(QStringLiteral("x %1 at %2").arg(xs[i]).arg(p.x)));
        if (i > 0 && xs[i] > xs[i - 1])
            QVERIFY(p.x > plane.dataToScreen(xs[i - 1], plane.axisY->rangeMin).x);
    }
    for (int i = 0; i < ys.size(); ++i) {
        const KvPoint p = plane.dataToScreen(plane.axisX->rangeMin, ys[i]);
        QVERIFY2(p.y >= data.top() && p.y <= data.bottom(), qPrintable(QStringLiteral("y %1 at %2").arg(ys[i]).arg(p.y)));
        if (i > 0 && ys[i] > ys[i - 1])
            QVERIFY(p.y < plane.dataToScreen(plane.axisX->rangeMin, ys[i - 1]).y);
    }

    // Both axes show their numbers in order, and their names, inside the page; a name
    // stands at the end of the larger magnitudes.
    const KvOptionAxis &xr = graph->options.plane.xAxis;
    const KvOptionAxis &yr = graph->options.plane.yAxis;
    struct AxisCheck
    {
        const KvOptionAxis &record;
        const KvAxis5 &axis;
        Drawn drawn;
        bool vertical;
    };
    const AxisCheck axes[] = {
        { xr, *plane.axisX, textsIn(dev, xNumberPoints, xNamePoints), false },
        { yr, *plane.axisY, textsIn(dev, yNumberPoints, yNamePoints), true },
    };
    for (const AxisCheck &c : axes) {
        const char *which = c.vertical ? "y" : "x";
        // (a page without a label column leaves its categories unlabelled)
        const bool categories = dynamic_cast<const KvLabelAxis2 *>(&c.axis);
        if (!c.record.ShowScale || categories)
            continue;
        QVERIFY2(c.drawn.numbers.size() >= 2, which);
        // numbers set across the line lie in their axis's scale region, where a double
        // click finds them
        const QRectF scaleRegion = QRectF(map.planeRegions[c.vertical ? 12 : 7]).adjusted(-1, -1, 1, 1);
        for (const QRectF &n : c.drawn.numbers) {
            QVERIFY2(within(n, page), which);
            QVERIFY2(!c.axis.numbersOpposite || scaleRegion.contains(n.center()),
                     qPrintable(QStringLiteral("%1 number at %2, %3 outside its region %4, %5 to %6, %7")
                                    .arg(QLatin1String(which)).arg(n.center().x()).arg(n.center().y())
                                    .arg(scaleRegion.left()).arg(scaleRegion.top()).arg(scaleRegion.right())
                                    .arg(scaleRegion.bottom())));
        }
        QVERIFY2(std::none_of(c.drawn.values.begin(), c.drawn.values.end(), [](double v) { return std::isnan(v); }),
                 which);
        QVERIFY2(numbersInOrder(c.drawn, c.vertical), which);
        if (c.record.NotateEnd.isEmpty())
            continue;
        QCOMPARE(c.drawn.names.size(), 1);
        const QRectF name = c.drawn.names.first();
        QVERIFY2(within(name, page), which);
        const bool atHighEnd = c.axis.rangeMax > 0;
        for (const QRectF &n : c.drawn.numbers) {
            const bool beyond = c.vertical ? (atHighEnd ? name.center().y() < n.center().y()
                                                        : name.center().y() > n.center().y())
                                           : (atHighEnd ? name.center().x() > n.center().x()
                                                        : name.center().x() < n.center().x());
            QVERIFY2(beyond, qPrintable(QStringLiteral("the %1 axis's name is not at its end").arg(QLatin1String(which))));
        }
    }
}

// The graph pane of the default window, viewed at a zoom: the page is the pane's size
// divided by the zoom. Titles of 72 points leave the plane little room or none.
void TestPlaneRanges::pageWithoutRoomDrawsNoFlatPlot_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("125 %") << 1.25;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

void TestPlaneRanges::pageWithoutRoomDrawsNoFlatPlot()
{
    QFETCH(double, zoom);
    TabulonData3 doc;
    const QList<double> b = { 10, 20, 30, 40, 50 };
    setUpPage(doc, TbnGraphType::scattergraph, { 1, 2, 3, 4, 5 }, b);
    KvOptionTabulon3 &o = doc.options;
    const QFont large(QStringLiteral("Liberation Serif"), 72);
    o.title = QStringLiteral("Growth");
    o.General_TitleFont = large;
    o.General_ShowLegend = true;
    for (KvOptionAxis *axis : { &o.plane.xAxis, &o.plane.yAxis }) {
        axis->NotateMidFont = large;
        axis->NotateEndFont = large;
    }
    o.plane.xAxis.NotateMid = QStringLiteral("Week of the year");
    o.plane.yAxis.NotateMid = QStringLiteral("Height");
    o.dataSets[0].RegressionModel = 1;

    const QSize size(int(690 / zoom), int(340 / zoom));
    TbnRecordingDevice dev(size);
    TbnRegionMap map;
    std::unique_ptr<TabulonGraphBase> renderer;
    QVERIFY(drawnPage(doc, TbnGraphType::scattergraph, dev, map, renderer));

    // Either the values are drawn apart, each at its own level, under numbers that do
    // not overlap, or neither values nor numbers are drawn.
    const Drawn y = textsIn(dev, yNumberPoints, -1);
    if (map.regions.isEmpty()) {
        QVERIFY2(y.numbers.isEmpty(), qPrintable(QString::number(y.numbers.size())));
        return;
    }
    QCOMPARE(map.regions.size(), b.size());
    for (int i = 1; i < map.regions.size(); ++i)
        QVERIFY2(map.regions[i].bounds.center().y() <= map.regions[i - 1].bounds.center().y() - 1,
                 qPrintable(QStringLiteral("rows %1 and %2 at one level").arg(i - 1).arg(i)));
    for (int i = 0; i < y.numbers.size(); ++i)
        for (int j = i + 1; j < y.numbers.size(); ++j)
            QVERIFY(!y.numbers[i].intersects(y.numbers[j]));
}

QTEST_MAIN(TestPlaneRanges)
#include "tst_planeranges.moc"
