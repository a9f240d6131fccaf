#include <QtTest>

#include <QPainter>

#include <cmath>

#include "kvgraphextents.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tbngccumulativehistogram.h"
#include "tbngchistogram.h"
#include "tbnrecordingpainter.h"
#include "kvsettings.h"
#include "tbnregionmap.h"
#include "tbngraphtestdata.h"
#include "tbntestsupport.h"
#include "tbndatatable.h"
#include "tbntablepage.h"

namespace {

using namespace TbnGraphTest;

// One bar as drawn, in data coordinates: its corners mapped back from the screen.
struct Bar
{
    double low = 0, high = 0, bottom = 0, top = 0;
    QColor brush;
};

const QColor seriesColours[3] = { QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90) };

// A page whose every series is off, without title or legend, so that only the series a
// test sets draw; histogram options at their construction values (automatic width).
void clearPage(TabulonData3 &doc)
{
    doc.options.title.clear();
    doc.options.General_ShowLegend = false;
    doc.options.Histogram_Width = -1;
    doc.options.Histogram_NumberGroups = 12;
    doc.options.Histogram_AutoStartGroups = true;
    doc.options.Histogram_ShowFreq = 0;
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i) {
        KvOptionDataSet &ds = doc.options.dataSets[i];
        ds.graphType = TbnGraphType::pieGraph;
        ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        ds.AutoBrush = true;
        ds.dsPen.setColor(seriesColours[i % 3]);
        ds.HighlightLineColor = QColor(0, 147, 10 * (i % 3));
    }
}

void setSeries(TabulonData3 &doc, int i, int type, int column)
{
    KvOptionDataSet &ds = doc.options.dataSets[i];
    ds.graphType = type;
    ds.columns[0] = column;
}

// Draws the page and returns the bars of a series by pass: the fills of the first pass
// (polygons without a pen in the series' colour or the highlight colour) and the
// outlines of the second (open polylines in the series' pen).
struct Drawing
{
    QVector<Bar> fills;
    QVector<Bar> outlines;
};

Drawing barsOf(const TbnRecordingDevice &dev, const TabulonGraphPlane &g, const QColor &pen,
               const QColor &highlight = QColor())
{
    Drawing d;
    const auto toBar = [&](const TbnRecordedItem &item) {
        const QPolygonF pts = item.mappedPoints();
        Bar b;
        const KvPoint p0 = g.plane.screenToData(pts[0], false);
        const KvPoint p2 = g.plane.screenToData(pts[2], false);
        b.low = p0.x;
        b.bottom = p0.y;
        b.high = p2.x;
        b.top = p2.y;
        b.brush = item.brush.color();
        return b;
    };
    for (const TbnRecordedItem &item : dev.items()) {
        if (item.kind == TbnRecordedItem::Polygon && item.points.size() == 4 && item.pen.style() == Qt::NoPen
            && (item.brush.color().rgb() == pen.rgb()
                || (highlight.isValid() && item.brush.color().rgb() == highlight.rgb())))
            d.fills.append(toBar(item));
        else if (item.kind == TbnRecordedItem::Polyline && item.points.size() == 4
                 && item.pen.color().rgb() == pen.rgb())
            d.outlines.append(toBar(item));
    }
    return d;
}

void draw(TabulonGraphPlane &g, TabulonData3 &doc, TbnRecordingDevice &dev)
{
    TbnRegionMap map;
    QPainter p(&dev);
    g.setData(&doc);
    g.draw(&p, QRect(0, 0, dev.size().width(), dev.size().height()), &map, false);
}

// Draws series 0, of the given type over column A, with the class width and start given;
// the component that made its classes.
TbnGCDiscretableBase *drawClasses(TabulonGraphPlane &g, TabulonData3 &doc, int type, double width, bool autoStart,
                                  double start)
{
    setSeries(doc, 0, type, 0);
    doc.options.Histogram_Width = width;
    doc.options.Histogram_AutoStartGroups = autoStart;
    doc.options.Histogram_StartGroups = start;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);
    return qobject_cast<TbnGCDiscretableBase *>(g.component(0));
}

// Draws the page into a real 400 x 300 picture, as the screen shows it.
void paintIntoPicture(TabulonGraphPlane &g, TabulonData3 &doc)
{
    g.setData(&doc);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TbnRegionMap map;
    QPainter p(&image);
    g.draw(&p, image.rect(), &map, false);
}

// Both passes drew the same bars, and they are the expected (low, high, bottom, top).
void compareBars(const Drawing &d, const QList<QList<double>> &expected)
{
    QCOMPARE(d.fills.size(), expected.size());
    QCOMPARE(d.outlines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        for (const QVector<Bar> *pass : { &d.fills, &d.outlines }) {
            const Bar &b = pass->at(i);
            const QList<double> &e = expected.at(i);
            QVERIFY2(near(b.low, e[0]) && near(b.high, e[1]) && near(b.bottom, e[2]) && near(b.top, e[3]),
                     qPrintable(QStringLiteral("bar %1: %2..%3 from %4 to %5, expected %6..%7 from %8 to %9")
                                    .arg(i).arg(b.low).arg(b.high).arg(b.bottom).arg(b.top)
                                    .arg(e[0]).arg(e[1]).arg(e[2]).arg(e[3])));
        }
    }
}

// The page of seriesCount stacked series drawn: its highest frequency is yMax, and each
// series drew the bars of rows { series, low, high, bottom, top } in the order of their classes.
void compareStackedPage(TabulonData3 &doc, int seriesCount, const QList<QList<double>> &bars, double yMax)
{
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    QVERIFY2(near(g.extents.yMax, yMax), qPrintable(QString::number(g.extents.yMax)));
    for (int i = 0; i < seriesCount; ++i) {
        QList<QList<double>> expected;
        for (const QList<double> &b : bars)
            if (b[0] == i)
                expected.append(b.mid(1));
        Drawing d = barsOf(dev, g, seriesColours[i]);
        const auto byLow = [](const Bar &a, const Bar &b) { return a.low < b.low; };
        std::sort(d.fills.begin(), d.fills.end(), byLow);
        std::sort(d.outlines.begin(), d.outlines.end(), byLow);
        compareBars(d, expected);
    }
}

} // namespace

class TestHistogram : public QObject
{
    Q_OBJECT
private slots:
    void init() { TbnTest::clearSettings(); }

    void binPositions();
    void factoryMakesTheHistogramComponents();
    void rawDataClassesAndExtents_data();
    void rawDataClassesAndExtents();
    void classWidthAndStart_data();
    void classWidthAndStart();
    void valuesOnDecimalBounds_data();
    void valuesOnDecimalBounds();
    void frequencyColumnOfDataColumn();
    void fractionalFrequencyScales_data();
    void fractionalFrequencyScales();
    void valuesWeighedAsTyped_data();
    void valuesWeighedAsTyped();
    void frequencyColumnWidthFromUnmaskedRows_data();
    void frequencyColumnWidthFromUnmaskedRows();
    void frequencyScales_data();
    void frequencyScales();
    void cumulativeTops_data();
    void cumulativeTops();
    void classIntervals_data();
    void classIntervals();
    void twoStackedSeriesInBothPasses_data();
    void twoStackedSeriesInBothPasses();
    void stackedCumulativeSeriesStayAtTheirTotals_data();
    void stackedCumulativeSeriesStayAtTheirTotals();
    void stackedSeriesShareTheirClasses_data();
    void stackedSeriesShareTheirClasses();
    void stackedGroupedSeriesOnOneColumn();
    void emptySeries_data();
    void emptySeries();
    void hiddenAndIgnoredSeries_data();
    void hiddenAndIgnoredSeries();
    void highlightedRows();
    void categoryMode();
    void maskedRowsLeftOut();
    void farBarsOnAFixedRange();
    void manyStackedSeriesPoolTheirClasses();
    void automaticClassesOfAnySize_data();
    void automaticClassesOfAnySize();
    void newPageGroupsWithTheStoredOrAutomaticWidth_data();
    void newPageGroupsWithTheStoredOrAutomaticWidth();
};

void TestHistogram::binPositions()
{
    TbnGCHistogram c;
    TabulonValue v;
    v.value = 10;
    v.upper = 20;
    QCOMPARE(c.binLow(v), 10.0);
    QCOMPARE(c.binMid(v), 15.0);
    QCOMPARE(c.binHigh(v), 20.0);

    // Category mode: the first position of the class's mid-point.
    c.options.UseLabelBasedAxes = true;
    c.categoryValues = { 5, 15, 25, 15 };
    QCOMPARE(c.binLow(v), 1.0);
    QCOMPARE(c.binMid(v), 1.5);
    QCOMPARE(c.binHigh(v), 2.0);
    v.value = 30;
    v.upper = 40;
    QCOMPARE(c.binLow(v), -1.0);
    QCOMPARE(c.binHigh(v), 0.0);
}

void TestHistogram::factoryMakesTheHistogramComponents()
{
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2, 3 });
    const int types[4] = { TbnGraphType::histogram, TbnGraphType::stackedHistogram, TbnGraphType::cumHistogram,
                           TbnGraphType::stackedCumHistogram };
    for (int i = 0; i < 4; ++i)
        setSeries(doc, i, types[i], 0);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);
    QVERIFY(qobject_cast<TbnGCHistogram *>(g.component(0)));
    QVERIFY(qobject_cast<TbnGCHistogramStacked *>(g.component(1)));
    QVERIFY(qobject_cast<TbnGCCumulativeHistogram *>(g.component(2)));
    QVERIFY(qobject_cast<TbnGCCumulativeHistogramStacked *>(g.component(3)));
    QVERIFY(!g.component(4)); // a pie series draws nothing on a plane
}

void TestHistogram::rawDataClassesAndExtents_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("firstLower");
    QTest::addColumn<int>("classes");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<double>("yMax");
    QTest::addColumn<int>("bars");

    // 1, 50 and 100: the plain kinds aim at 12 classes (99 / 12 -> a width of 10), the
    // stacked kinds at no more classes than values (99 / 3 -> 50). Classes start half a
    // width below a multiple of the width; the x range has 1.5 widths of room each side.
    QTest::newRow("histogram") << int(TbnGraphType::histogram) << 10.0 << -5.0 << 11 << -14.0 << 115.0 << 1.0
                               << 3;
    QTest::newRow("stacked") << int(TbnGraphType::stackedHistogram) << 50.0 << -25.0 << 3 << -74.0 << 175.0 << 1.0
                             << 3;
    // Cumulative: the empty classes are drawn too, at the running total.
    QTest::newRow("cumulative") << int(TbnGraphType::cumHistogram) << 10.0 << -5.0 << 11 << -14.0 << 115.0 << 3.0
                                << 11;
    QTest::newRow("stacked cumulative") << int(TbnGraphType::stackedCumHistogram) << 50.0 << -25.0 << 3 << -74.0
                                        << 175.0 << 3.0 << 3;
}

void TestHistogram::rawDataClassesAndExtents()
{
    QFETCH(int, type);
    QFETCH(double, width);
    QFETCH(double, firstLower);
    QFETCH(int, classes);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(double, yMax);
    QFETCH(int, bars);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 50, 100 });
    setSeries(doc, 0, type, 0);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);

    auto *c = qobject_cast<TbnGCDiscretableBase *>(g.component(0));
    QVERIFY(c);
    QCOMPARE(c->componentBins.size(), classes);
    QCOMPARE(c->classWidth, width);
    double total = 0;
    for (int i = 0; i < classes; ++i) {
        const TabulonValue *bin = c->componentBins.at(i);
        QCOMPARE(bin->value, firstLower + i * width);
        QCOMPARE(bin->upper, firstLower + (i + 1) * width);
        total += bin->frequency;
    }
    QCOMPARE(total, 3.0);
    QCOMPARE(c->componentBins.last()->upper, firstLower + classes * width);
    // The category list holds the classes' mid-points.
    QCOMPARE(c->categoryValues.size(), classes);
    QCOMPARE(c->categoryValues.first(), firstLower + width / 2);

    QCOMPARE(g.extents.xMin, xMin);
    QCOMPARE(g.extents.xMax, xMax);
    QCOMPARE(g.extents.yMin, 0.0);
    QCOMPARE(g.extents.yMax, yMax);

    const Drawing d = barsOf(dev, g, seriesColours[0]);
    QCOMPARE(d.fills.size(), bars);
    QCOMPARE(d.outlines.size(), bars);
    // 50 lies in the class from 45 (width 10) or from 25 (width 50).
    const double lower50 = width == 10 ? 45 : 25;
    bool found = false;
    for (const Bar &b : d.fills)
        found = found || (near(b.low, lower50) && near(b.high, lower50 + width) && near(b.bottom, 0));
    QVERIFY(found);
}

void TestHistogram::classWidthAndStart_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("classWidth");
    QTest::addColumn<double>("firstLower");
    QTest::addColumn<int>("classes");

    // Values 3 .. 17. Automatic start: the classes are centred on multiples of the
    // width and the first holds the minimum, 3: 2.5-7.5 for a width of 5 (up to
    // 12.5-17.5), 3-5 for the automatic width 14 / 12 -> 2 (up to 15-17, the last also
    // taking 17). No empty class comes before the first value.
    QTest::newRow("set width") << 5.0 << true << 0.0 << 5.0 << 2.5 << 3;
    QTest::newRow("set width and start") << 5.0 << false << 0.0 << 5.0 << 0.0 << 4;
    QTest::newRow("start above the minimum is not used") << 5.0 << false << 4.0 << 5.0 << 2.5 << 3;
    QTest::newRow("automatic") << -1.0 << true << 0.0 << 2.0 << 3.0 << 7;
    // A width that is not a positive finite number means automatic.
    QTest::newRow("zero") << 0.0 << true << 0.0 << 2.0 << 3.0 << 7;
    QTest::newRow("negative") << -3.0 << true << 0.0 << 2.0 << 3.0 << 7;
    QTest::newRow("not a number") << std::nan("") << true << 0.0 << 2.0 << 3.0 << 7;
    QTest::newRow("infinite") << HUGE_VAL << true << 0.0 << 2.0 << 3.0 << 7;
}

void TestHistogram::classWidthAndStart()
{
    QFETCH(double, width);
    QFETCH(bool, autoStart);
    QFETCH(double, start);
    QFETCH(double, classWidth);
    QFETCH(double, firstLower);
    QFETCH(int, classes);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 3, 9, 17, 12, 4 });
    TabulonGraphPlane g;
    TbnGCDiscretableBase *c = drawClasses(g, doc, TbnGraphType::histogram, width, autoStart, start);
    QVERIFY(c);
    QCOMPARE(c->classWidth, classWidth);
    QCOMPARE(c->componentBins.size(), classes);
    QCOMPARE(c->componentBins.first()->value, firstLower);
    QVERIFY(c->componentBins.first()->frequency > 0); // no empty class before the first value
    double total = 0;
    for (const TabulonValue *bin : c->componentBins)
        total += bin->frequency;
    QCOMPARE(total, 5.0);
    QCOMPARE(g.extents.xMin, 3 - 1.5 * classWidth);
    QCOMPARE(g.extents.xMax, 17 + 1.5 * classWidth);
    QCOMPARE(g.extents.minGap, classWidth);
}

void TestHistogram::valuesOnDecimalBounds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<double>("start");
    QTest::addColumn<QStringList>("classes");

    // Every graph that makes classes counts a value on a class's shown lower bound in
    // that class (the largest value on the last bound stays in the last class).
    QTest::newRow("histogram 0.1 from 0")
        << int(TbnGraphType::histogram) << QList<double>{ 0.3, 0.3, 0.5, 0.6 } << 0.1 << false << 0.0
        << QStringList{ "0-0.1:0", "0.1-0.2:0", "0.2-0.3:0", "0.3-0.4:2", "0.4-0.5:0", "0.5-0.6:2" };
    QTest::newRow("cumulative 0.02 automatic")
        << int(TbnGraphType::cumHistogram) << QList<double>{ 0.25, 0.35, 0.45 } << 0.02 << true << 0.0
        << QStringList{ "0.25-0.27:1", "0.27-0.29:0", "0.29-0.31:0", "0.31-0.33:0", "0.33-0.35:0",
                        "0.35-0.37:1", "0.37-0.39:0", "0.39-0.41:0", "0.41-0.43:0", "0.43-0.45:1" };
    QTest::newRow("polygon 0.05 from 0.1")
        << int(TbnGraphType::freqPolygon) << QList<double>{ 0.15, 0.2, 0.35, 0.35, 0.55, 0.62 } << 0.05 << false
        << 0.1
        << QStringList{ "0.1-0.15:0", "0.15-0.2:1", "0.2-0.25:1", "0.25-0.3:0", "0.3-0.35:0", "0.35-0.4:2",
                        "0.4-0.45:0", "0.45-0.5:0", "0.5-0.55:0", "0.55-0.6:1", "0.6-0.65:1" };
    // The automatic width of 0.6, 1.0, 1.25, 1.8: the range 1.2 over 12 is the step 0.1
    // itself (though 1.8 - 0.6 is 1.2000000000000002 in binary), classes centred on
    // multiples of 0.1 from the one holding 0.6.
    const QStringList tenths{ "0.55-0.65:1", "0.65-0.75:0", "0.75-0.85:0", "0.85-0.95:0", "0.95-1.05:1",
                              "1.05-1.15:0", "1.15-1.25:0", "1.25-1.35:1", "1.35-1.45:0", "1.45-1.55:0",
                              "1.55-1.65:0", "1.65-1.75:0", "1.75-1.85:1" };
    for (const auto &[name, type] : { std::make_pair("histogram automatic on decimals", TbnGraphType::histogram),
                                      std::make_pair("cumulative automatic on decimals", TbnGraphType::cumHistogram),
                                      std::make_pair("polygon automatic on decimals", TbnGraphType::freqPolygon) })
        QTest::newRow(name) << int(type) << QList<double>{ 0.6, 1.0, 1.25, 1.8 } << -1.0 << true << 0.0 << tenths;
    QTest::newRow("stacked 2.5 from -0.86")
        << int(TbnGraphType::stackedHistogram) << QList<double>{ -0.86, 1.64, 4.14, 5 } << 2.5 << false << -0.86
        << QStringList{ "-0.86-1.64:1", "1.64-4.14:1", "4.14-6.64:2" };
}

void TestHistogram::valuesOnDecimalBounds()
{
    QFETCH(int, type);
    QFETCH(QList<double>, values);
    QFETCH(double, width);
    QFETCH(bool, autoStart);
    QFETCH(double, start);
    QFETCH(QStringList, classes);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, values);
    TabulonGraphPlane g;
    const TbnGCDiscretableBase *c = drawClasses(g, doc, type, width, autoStart, start);
    QVERIFY(c);
    QStringList drawn;
    for (const TabulonValue *bin : c->componentBins)
        drawn << bin->text + QLatin1Char(':') + QString::number(bin->frequency);
    QCOMPARE(drawn, classes);
}

void TestHistogram::frequencyColumnOfDataColumn()
{
    // Values 1 .. 5 with frequencies in B: the width aims at one class per row
    // (4 / 5 -> 1), and each class counts its value's frequency.
    TabulonData3 doc;
    clearPage(doc);
    const int freqs[5] = { 2, 0, 3, 1, 4 };
    TabulonColumn3 &b = doc.columns[1];
    b.setUserType(TbnColumnFrequency);
    for (int row = 0; row < 5; ++row) {
        doc.columns[0].setText(row, QString::number(row + 1));
        b.setValueFromText(row, QString::number(row + 1));
        b.setFrequencyFromText(row, QString::number(freqs[row]));
    }
    doc.fixColumnTypes();
    QCOMPARE(b.partnerType, TbnColumnData);
    doc.options.Histogram_Width = 3; // not used for a frequency column of data
    setSeries(doc, 0, TbnGraphType::histogram, 1);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);

    auto *c = qobject_cast<TbnGCDiscretableBase *>(g.component(0));
    QCOMPARE(c->classWidth, 1.0);
    QCOMPARE(c->componentBins.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(c->componentBins.at(i)->value, i + 0.5);
        QCOMPARE(c->componentBins.at(i)->frequency, double(freqs[i]));
    }
    QCOMPARE(g.extents.yMax, 4.0);
    compareBars(barsOf(dev, g, seriesColours[0]),
                { { 0.5, 1.5, 0, 2 }, { 2.5, 3.5, 0, 3 }, { 3.5, 4.5, 0, 1 }, { 4.5, 5.5, 0, 4 } });
}

void TestHistogram::fractionalFrequencyScales_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<double>>("tops"); // classes 0.5-1.5 .. 4.5-5.5 (a plain one only when not empty)
    QTest::addColumn<double>("yMax");
    // Values 1 .. 5 weighing 2, 0.5, 0, 3 and 4: the total is 9.5, and every share is
    // taken of it, so that percentages add up to 100 and a cumulative graph ends there.
    const int plain = TbnGraphType::histogram, cumulative = TbnGraphType::cumHistogram;
    QTest::newRow("percentage") << plain << 1 << QList<double>{ 200 / 9.5, 50 / 9.5, 300 / 9.5, 400 / 9.5 }
                                << 400 / 9.5;
    QTest::newRow("relative") << plain << 2 << QList<double>{ 2 / 9.5, 0.5 / 9.5, 3 / 9.5, 4 / 9.5 } << 4 / 9.5;
    QTest::newRow("cumulative count") << cumulative << 0 << QList<double>{ 2, 2.5, 2.5, 5.5, 9.5 } << 9.5;
    QTest::newRow("cumulative percentage")
        << cumulative << 1 << QList<double>{ 200 / 9.5, 250 / 9.5, 250 / 9.5, 550 / 9.5, 100 } << 100.0;
}

void TestHistogram::fractionalFrequencyScales()
{
    QFETCH(int, type);
    QFETCH(int, scale);
    QFETCH(QList<double>, tops);
    QFETCH(double, yMax);
    TabulonData3 doc;
    clearPage(doc);
    setValueFrequencies(doc, 0, { 1, 2, 3, 4, 5 }, { "2", "0.5", "0", "3", "4" });
    setSeries(doc, 0, type, 1);
    doc.options.Histogram_ShowFreq = scale;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);

    QVERIFY2(near(g.extents.yMax, yMax), qPrintable(QString::number(g.extents.yMax)));
    const double lows[4] = { 0.5, 1.5, 3.5, 4.5 }; // the plain kinds leave out the empty class
    QList<QList<double>> expected;
    for (int i = 0; i < tops.size(); ++i) {
        const double low = tops.size() == 5 ? 0.5 + i : lows[i];
        expected.append({ low, low + 1, 0, tops[i] });
    }
    compareBars(barsOf(dev, g, seriesColours[0]), expected);
}

void TestHistogram::valuesWeighedAsTyped_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("frequencies");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<double>>("tops"); // the bars in order, empty classes left out
    QTest::addColumn<QList<double>>("inside"); // a value each bar's class holds

    const int plain = TbnGraphType::histogram, cumulative = TbnGraphType::cumHistogram;
    const QStringList oneTwoThree{ "1", "2", "3" };
    // Percentages typed beside 1, 2 and 3: the bars are the percentages themselves.
    QTest::newRow("percentages in percent") << oneTwoThree << QStringList{ "12.5", "37.5", "50" } << plain << 1
                                            << QList<double>{ 12.5, 37.5, 50 } << QList<double>{ 1, 2, 3 };
    // Relative frequencies shown as relative frequencies: the same shares of 1.
    QTest::newRow("relative in relative") << oneTwoThree << QStringList{ "0.125", "0.375", "0.5" } << plain << 2
                                          << QList<double>{ 0.125, 0.375, 0.5 } << QList<double>{ 1, 2, 3 };
    // Relative frequencies as percentages: every share of their total, 1.
    QTest::newRow("relative in percent") << oneTwoThree << QStringList{ "0.125", "0.375", "0.5" } << plain << 1
                                         << QList<double>{ 12.5, 37.5, 50 } << QList<double>{ 1, 2, 3 };
    // Cumulative percentages end at 100.
    QTest::newRow("cumulative percent") << oneTwoThree << QStringList{ "0.125", "0.375", "0.5" } << cumulative
                                        << 1 << QList<double>{ 12.5, 50, 100 } << QList<double>{ 1, 2, 3 };
    // Weights below 1 and a zero: 10, 20, 40 and 50 weigh 0.5, 1.5, 2.5 and 0.25 of
    // a total of 4.75; 30 weighs nothing, so its class is empty and left out.
    QTest::newRow("weights below 1, relative")
        << QStringList{ "10", "20", "30", "40", "50" } << QStringList{ "0.5", "1.5", "0", "2.5", "0.25" } << plain
        << 2 << QList<double>{ 0.5 / 4.75, 1.5 / 4.75, 2.5 / 4.75, 0.25 / 4.75 } << QList<double>{ 10, 20, 40, 50 };
    // A count past the int range stands at its own height.
    QTest::newRow("counts past the int range")
        << QStringList{ "5", "6" } << QStringList{ "1000000000", "3000000000" } << plain << 0
        << QList<double>{ 1e9, 3e9 } << QList<double>{ 5, 6 };
}

// Values typed into the data table with their frequencies typed beside them: the
// histogram of the values weighs each by its frequency as typed.
void TestHistogram::valuesWeighedAsTyped()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, frequencies);
    QFETCH(int, type);
    QFETCH(int, scale);
    QFETCH(QList<double>, tops);
    QFETCH(QList<double>, inside);

    TbnTest::TablePage page;
    clearPage(page.data);
    TbnDataTable table;
    table.setGraphic(&page);
    page.col(1).setUserType(TbnColumnFrequency);
    table.refreshColumnTypes(-1);
    for (int row = 0; row < values.size(); ++row) {
        TbnTest::type(table, row, 0, values.at(row));
        TbnTest::type(table, row, 1, frequencies.at(row));
    }
    table.setCurrentCell(values.size() + 1, 0);
    setSeries(page.data, 0, type, 0);
    page.data.options.Histogram_ShowFreq = scale;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, page.data, dev);

    // The bar of each value's class stands at that value's share (a cumulative one at
    // the running share); a plain histogram draws no other bar.
    const Drawing d = barsOf(dev, g, seriesColours[0]);
    if (type == TbnGraphType::histogram) {
        QCOMPARE(d.fills.size(), tops.size());
        QCOMPARE(d.outlines.size(), tops.size());
    }
    for (int i = 0; i < tops.size(); ++i) {
        for (const QVector<Bar> *pass : { &d.fills, &d.outlines }) {
            const Bar *holding = nullptr;
            for (const Bar &bar : *pass) {
                if (bar.low <= inside.at(i) && inside.at(i) < bar.high)
                    holding = &bar;
            }
            QVERIFY2(holding, qPrintable(QStringLiteral("no bar holds %1").arg(inside.at(i))));
            QVERIFY2(near(holding->top, tops.at(i)) && near(holding->bottom, 0),
                     qPrintable(QStringLiteral("the bar of %1 from %2 to %3, expected to %4")
                                    .arg(inside.at(i)).arg(holding->bottom).arg(holding->top).arg(tops.at(i))));
        }
    }
}

void TestHistogram::frequencyColumnWidthFromUnmaskedRows_data()
{
    QTest::addColumn<int>("firstMasked");
    QTest::addColumn<double>("firstLower");
    // Values 0, 10, .. 90 with a frequency of 1 each in B, five rows masked: the five
    // left run over 40 in five rows, so the width aims at one class per row, 40 / 4 ->
    // 10, whichever end was masked.
    QTest::newRow("first five masked") << 0 << 45.0;
    QTest::newRow("last five masked") << 5 << -5.0;
}

void TestHistogram::frequencyColumnWidthFromUnmaskedRows()
{
    QFETCH(int, firstMasked);
    QFETCH(double, firstLower);
    TabulonData3 doc;
    clearPage(doc);
    TabulonColumn3 &b = doc.columns[1];
    b.setUserType(TbnColumnFrequency);
    for (int row = 0; row < 10; ++row) {
        const QString value = QString::number(10 * row);
        doc.columns[0].setText(row, value);
        b.setValueFromText(row, value);
        b.setFrequencyFromText(row, QStringLiteral("1"));
    }
    for (int row = firstMasked; row < firstMasked + 5; ++row) {
        doc.columns[0].setKind(row, TbnCellMasked);
        b.setKind(row, TbnCellMasked);
    }
    doc.fixColumnTypes();
    QCOMPARE(b.partnerType, TbnColumnData);
    setSeries(doc, 0, TbnGraphType::histogram, 1);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);

    auto *c = qobject_cast<TbnGCDiscretableBase *>(g.component(0));
    QCOMPARE(c->classWidth, 10.0);
    QCOMPARE(c->componentBins.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(c->componentBins.at(i)->value, firstLower + 10 * i);
        QCOMPARE(c->componentBins.at(i)->frequency, 1.0);
    }
}

void TestHistogram::frequencyScales_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<double>>("heights");
    QTest::addColumn<double>("yMax");

    // 2, 2, 4, 4, 4 with width 2: classes 1-3 (2 values) and 3-5 (3 values), N = 5.
    QTest::newRow("absolute") << int(TbnGraphType::histogram) << 0 << QList<double>{ 2, 3 } << 3.0;
    QTest::newRow("percentage") << int(TbnGraphType::histogram) << 1 << QList<double>{ 40, 60 } << 60.0;
    QTest::newRow("relative") << int(TbnGraphType::histogram) << 2 << QList<double>{ 0.4, 0.6 } << 0.6;
    QTest::newRow("density") << int(TbnGraphType::histogram) << 3 << QList<double>{ 1, 1.5 } << 1.5;
    QTest::newRow("stacked absolute") << int(TbnGraphType::stackedHistogram) << 0 << QList<double>{ 2, 3 } << 3.0;
    QTest::newRow("stacked percentage") << int(TbnGraphType::stackedHistogram) << 1 << QList<double>{ 40, 60 }
                                        << 60.0;
    QTest::newRow("stacked relative") << int(TbnGraphType::stackedHistogram) << 2 << QList<double>{ 0.4, 0.6 }
                                      << 0.6;
    QTest::newRow("stacked density") << int(TbnGraphType::stackedHistogram) << 3 << QList<double>{ 1, 1.5 }
                                     << 1.5;
}

void TestHistogram::frequencyScales()
{
    QFETCH(int, type);
    QFETCH(int, scale);
    QFETCH(QList<double>, heights);
    QFETCH(double, yMax);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 2, 2, 4, 4, 4 });
    setSeries(doc, 0, type, 0);
    doc.options.Histogram_Width = 2;
    doc.options.Histogram_ShowFreq = scale;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);
    QVERIFY(near(g.extents.yMax, yMax));
    compareBars(barsOf(dev, g, seriesColours[0]), { { 1, 3, 0, heights[0] }, { 3, 5, 0, heights[1] } });
}

void TestHistogram::cumulativeTops_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<double>>("tops");
    QTest::addColumn<double>("yMax");

    const int plain = TbnGraphType::cumHistogram;
    const int stacked = TbnGraphType::stackedCumHistogram;
    // 1, 2, 2, 3 with width 1: classes 0.5-1.5, 1.5-2.5, 2.5-3.5.
    const QList<double> v = { 1, 2, 2, 3 };
    QTest::newRow("count") << plain << v << 0 << QList<double>{ 1, 3, 4 } << 4.0;
    QTest::newRow("percentage") << plain << v << 1 << QList<double>{ 25, 75, 100 } << 100.0;
    QTest::newRow("relative") << plain << v << 2 << QList<double>{ 0.25, 0.75, 1 } << 1.0;
    QTest::newRow("stacked count") << stacked << v << 0 << QList<double>{ 1, 3, 4 } << 4.0;
    QTest::newRow("stacked percentage") << stacked << v << 1 << QList<double>{ 25, 75, 100 } << 100.0;
    // An empty class between two occupied ones stays at the total before it.
    QTest::newRow("empty class") << plain << QList<double>{ 1, 3 } << 0 << QList<double>{ 1, 1, 2 } << 2.0;
    QTest::newRow("stacked empty class") << stacked << QList<double>{ 1, 3 } << 0 << QList<double>{ 1, 1, 2 }
                                         << 2.0;
}

void TestHistogram::cumulativeTops()
{
    QFETCH(int, type);
    QFETCH(QList<double>, values);
    QFETCH(int, scale);
    QFETCH(QList<double>, tops);
    QFETCH(double, yMax);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, values);
    setSeries(doc, 0, type, 0);
    doc.options.Histogram_Width = 1;
    doc.options.Histogram_ShowFreq = scale;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);
    QVERIFY2(near(g.extents.yMax, yMax), qPrintable(QString::number(g.extents.yMax)));
    QList<QList<double>> expected;
    for (int i = 0; i < tops.size(); ++i)
        expected.append({ 0.5 + i, 1.5 + i, 0, tops[i] });
    compareBars(barsOf(dev, g, seriesColours[0]), expected);
}

void TestHistogram::classIntervals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QList<double>>("tops"); // one per drawn bar, in row order
    QTest::addColumn<double>("yMax");

    // Unequal classes 0-10 (5), 10-30 (8), 30-35 (4), and 40-40 (3), which has no width.
    // In the density scale a class is f / width high and the zero-width class is left
    // out; elsewhere every class is drawn.
    const int h = TbnGraphType::histogram, s = TbnGraphType::stackedHistogram;
    const int ch = TbnGraphType::cumHistogram, cs = TbnGraphType::stackedCumHistogram;
    QTest::newRow("absolute") << h << 0 << QList<double>{ 5, 8, 4, 3 } << 8.0;
    QTest::newRow("density") << h << 3 << QList<double>{ 0.5, 0.4, 0.8 } << 0.8;
    QTest::newRow("percentage") << h << 1 << QList<double>{ 25, 40, 20, 15 } << 40.0;
    QTest::newRow("stacked density") << s << 3 << QList<double>{ 0.5, 0.4, 0.8 } << 0.8;
    QTest::newRow("stacked absolute") << s << 0 << QList<double>{ 5, 8, 4, 3 } << 8.0;
    // Cumulative: the last bar in count mode holds N = 20.
    QTest::newRow("cumulative absolute") << ch << 0 << QList<double>{ 5, 13, 17, 20 } << 20.0;
    QTest::newRow("cumulative density") << ch << 3 << QList<double>{ 0.5, 0.9, 1.7 } << 1.7;
    QTest::newRow("cumulative percentage") << ch << 1 << QList<double>{ 25, 65, 85, 100 } << 100.0;
    QTest::newRow("stacked cumulative density") << cs << 3 << QList<double>{ 0.5, 0.9, 1.7 } << 1.7;
    QTest::newRow("stacked cumulative relative") << cs << 2 << QList<double>{ 0.25, 0.65, 0.85, 1 } << 1.0;
}

void TestHistogram::classIntervals()
{
    QFETCH(int, type);
    QFETCH(int, scale);
    QFETCH(QList<double>, tops);
    QFETCH(double, yMax);

    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 0, 10, 5 }, { 10, 30, 8 }, { 30, 35, 4 }, { 40, 40, 3 } });
    setSeries(doc, 0, type, 1);
    doc.options.Histogram_ShowFreq = scale;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);

    QVERIFY2(near(g.extents.yMax, yMax), qPrintable(QString::number(g.extents.yMax)));
    // The x range is the column's own: no room is added for class intervals.
    QCOMPARE(g.extents.xMin, 0.0);
    QCOMPARE(g.extents.xMax, 40.0);
    const double bounds[4][2] = { { 0, 10 }, { 10, 30 }, { 30, 35 }, { 40, 40 } };
    QList<QList<double>> expected;
    for (int i = 0; i < tops.size(); ++i)
        expected.append({ bounds[i][0], bounds[i][1], 0, tops[i] });
    compareBars(barsOf(dev, g, seriesColours[0]), expected);
    for (const TbnRecordedItem &item : dev.items())
        for (const QPointF &pt : item.mappedPoints())
            QVERIFY(std::isfinite(pt.x()) && std::isfinite(pt.y()));
}

void TestHistogram::twoStackedSeriesInBothPasses_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("firstTops");
    QTest::addColumn<QList<double>>("secondBase");
    QTest::addColumn<QList<double>>("secondTops");
    QTest::addColumn<double>("yMax");

    // Series 1: 0-10 (2), 10-20 (3); series 2: 0-10 (4), 10-20 (1).
    QTest::newRow("stacked") << int(TbnGraphType::stackedHistogram) << QList<double>{ 2, 3 }
                             << QList<double>{ 2, 3 } << QList<double>{ 6, 4 } << 6.0;
    // Running totals 2, 5 and 4, 5: the second stands on the first's totals.
    QTest::newRow("stacked cumulative") << int(TbnGraphType::stackedCumHistogram) << QList<double>{ 2, 5 }
                                        << QList<double>{ 2, 5 } << QList<double>{ 6, 10 } << 10.0;
}

void TestHistogram::twoStackedSeriesInBothPasses()
{
    QFETCH(int, type);
    QFETCH(QList<double>, firstTops);
    QFETCH(QList<double>, secondBase);
    QFETCH(QList<double>, secondTops);
    QFETCH(double, yMax);

    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 3 } });
    setIntervals(doc, 2, { { 0, 10, 4 }, { 10, 20, 1 } });
    setSeries(doc, 0, type, 1);
    setSeries(doc, 1, type, 3);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);

    QCOMPARE(g.extents.yMax, yMax);
    QCOMPARE(g.extents.xMin, 0.0);
    QCOMPARE(g.extents.xMax, 20.0);
    compareBars(barsOf(dev, g, seriesColours[0]), { { 0, 10, 0, firstTops[0] }, { 10, 20, 0, firstTops[1] } });
    compareBars(barsOf(dev, g, seriesColours[1]),
                { { 0, 10, secondBase[0], secondTops[0] }, { 10, 20, secondBase[1], secondTops[1] } });

    // Drawing again gives the same stacks: nothing is carried between drawings.
    TbnRecordingDevice again(QSize(800, 500));
    draw(g, doc, again);
    compareBars(barsOf(again, g, seriesColours[1]),
                { { 0, 10, secondBase[0], secondTops[0] }, { 10, 20, secondBase[1], secondTops[1] } });
}

void TestHistogram::stackedCumulativeSeriesStayAtTheirTotals_data()
{
    // Each series: class intervals as (low, high, frequency) triples, or raw values
    // grouped in classes of width 1 when "raw". Bars: (series, low, high, bottom, top).
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QList<QList<double>>>("series");
    QTest::addColumn<QList<QList<double>>>("bars");
    QTest::addColumn<double>("yMax");

    // Running totals 2, 5 and 4, 5, 11: the first series has no class 20-30 and stands
    // there at its 5, the second on it.
    QTest::newRow("two series, the first ends sooner")
        << false << QList<QList<double>>{ { 0, 10, 2, 10, 20, 3 }, { 0, 10, 4, 10, 20, 1, 20, 30, 6 } }
        << QList<QList<double>>{ { 0, 0, 10, 0, 2 }, { 0, 10, 20, 0, 5 }, { 0, 20, 30, 0, 5 },
                                 { 1, 0, 10, 2, 6 }, { 1, 10, 20, 5, 10 }, { 1, 20, 30, 5, 16 } }
        << 16.0;
    // Totals 1, 3 from 10-20; 2 from 0-10; 1, 5 from 20-30: the second series stands at
    // 2 in every class after its only one, the first at 3 in 30-40; the stack reads 2, 3,
    // 6, 10.
    QTest::newRow("three series of different ends")
        << false
        << QList<QList<double>>{ { 10, 20, 1, 20, 30, 2 }, { 0, 10, 2 }, { 20, 30, 1, 30, 40, 4 } }
        << QList<QList<double>>{ { 0, 10, 20, 0, 1 }, { 0, 20, 30, 0, 3 }, { 0, 30, 40, 0, 3 },
                                 { 1, 0, 10, 0, 2 }, { 1, 10, 20, 1, 3 }, { 1, 20, 30, 3, 5 }, { 1, 30, 40, 3, 5 },
                                 { 2, 20, 30, 5, 6 }, { 2, 30, 40, 5, 10 } }
        << 10.0;
    // Raw values, each series grouped into its own classes: 1, 2 and 1, 2, 3, 3.
    QTest::newRow("raw values, own classes")
        << true << QList<QList<double>>{ { 1, 2 }, { 1, 2, 3, 3 } }
        << QList<QList<double>>{ { 0, 0.5, 1.5, 0, 1 }, { 0, 1.5, 2.5, 0, 2 }, { 0, 2.5, 3.5, 0, 2 },
                                 { 1, 0.5, 1.5, 1, 2 }, { 1, 1.5, 2.5, 2, 4 }, { 1, 2.5, 3.5, 2, 6 } }
        << 6.0;
}

void TestHistogram::stackedCumulativeSeriesStayAtTheirTotals()
{
    QFETCH(bool, raw);
    QFETCH(QList<QList<double>>, series);
    QFETCH(QList<QList<double>>, bars);
    QFETCH(double, yMax);

    TabulonData3 doc;
    clearPage(doc);
    doc.options.Histogram_Width = 1;
    for (int i = 0; i < series.size(); ++i) {
        const QList<double> &d = series.at(i);
        if (raw) {
            setValues(doc, 2 * i, d);
            setSeries(doc, i, TbnGraphType::stackedCumHistogram, 2 * i);
        } else {
            QList<Interval> classes;
            for (int k = 0; k + 2 < d.size(); k += 3)
                classes.append({ d[k], d[k + 1], d[k + 2] });
            setIntervals(doc, 2 * i, classes);
            setSeries(doc, i, TbnGraphType::stackedCumHistogram, 2 * i + 1);
        }
    }
    compareStackedPage(doc, series.size(), bars, yMax);
}

void TestHistogram::stackedSeriesShareTheirClasses_data()
{
    // Raw values of each series, grouped with the page's width (-1: automatic) and start.
    // Bars: (series, low, high, bottom, top).
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<QList<double>>>("series");
    QTest::addColumn<QList<QList<double>>>("bars");
    QTest::addColumn<double>("yMax");

    const int stacked = TbnGraphType::stackedHistogram;
    const int cumulative = TbnGraphType::stackedCumHistogram;
    // B = 1 2 5 6 7 8 9 alone would be cut 2 wide (8 / 7 values), A = 1 2 2 3 3 3 4 0.5
    // wide (3 / 7). Together: 14 values over 1..9 in at most 12 classes, 8 / 12 -> 1
    // wide, the first class holding 1: 0.5-1.5, ..., 8.5-9.5.
    const QList<QList<double>> ba{ { 1, 2, 5, 6, 7, 8, 9 }, { 1, 2, 2, 3, 3, 3, 4 } };
    QTest::newRow("two series, automatic widths 2 and 0.5")
        << stacked << -1.0 << true << 0.0 << ba
        << QList<QList<double>>{ { 0, 0.5, 1.5, 0, 1 }, { 0, 1.5, 2.5, 0, 1 }, { 0, 4.5, 5.5, 0, 1 },
                                 { 0, 5.5, 6.5, 0, 1 }, { 0, 6.5, 7.5, 0, 1 }, { 0, 7.5, 8.5, 0, 1 },
                                 { 0, 8.5, 9.5, 0, 1 },
                                 { 1, 0.5, 1.5, 1, 2 }, { 1, 1.5, 2.5, 1, 3 }, { 1, 2.5, 3.5, 0, 3 },
                                 { 1, 3.5, 4.5, 0, 1 } }
        << 3.0;
    // Running totals of B 1 2 2 2 3 4 5 6 7, of A 1 3 6 7, and A at its 7 from 4.5 on.
    QTest::newRow("two series cumulative, automatic widths 2 and 0.5")
        << cumulative << -1.0 << true << 0.0 << ba
        << QList<QList<double>>{ { 0, 0.5, 1.5, 0, 1 }, { 0, 1.5, 2.5, 0, 2 }, { 0, 2.5, 3.5, 0, 2 },
                                 { 0, 3.5, 4.5, 0, 2 }, { 0, 4.5, 5.5, 0, 3 }, { 0, 5.5, 6.5, 0, 4 },
                                 { 0, 6.5, 7.5, 0, 5 }, { 0, 7.5, 8.5, 0, 6 }, { 0, 8.5, 9.5, 0, 7 },
                                 { 1, 0.5, 1.5, 1, 2 }, { 1, 1.5, 2.5, 2, 5 }, { 1, 2.5, 3.5, 2, 8 },
                                 { 1, 3.5, 4.5, 2, 9 }, { 1, 4.5, 5.5, 3, 10 }, { 1, 5.5, 6.5, 4, 11 },
                                 { 1, 6.5, 7.5, 5, 12 }, { 1, 7.5, 8.5, 6, 13 }, { 1, 8.5, 9.5, 7, 14 } }
        << 14.0;

    // Alone 10 wide (40 / 5), 1 wide (2 / 3) and 20 wide (60 / 4). Together: 12 values
    // over 0..66, 66 / 12 -> 10 wide, the first class holding 0: -5-5, ..., 65-75.
    const QList<QList<double>> three{ { 0, 10, 20, 30, 40 }, { 12, 13, 14 }, { 6, 26, 46, 66 } };
    QTest::newRow("three series, automatic widths 10, 1 and 20")
        << stacked << -1.0 << true << 0.0 << three
        << QList<QList<double>>{ { 0, -5, 5, 0, 1 }, { 0, 5, 15, 0, 1 }, { 0, 15, 25, 0, 1 },
                                 { 0, 25, 35, 0, 1 }, { 0, 35, 45, 0, 1 },
                                 { 1, 5, 15, 1, 4 },
                                 { 2, 5, 15, 4, 5 }, { 2, 25, 35, 1, 2 }, { 2, 45, 55, 0, 1 },
                                 { 2, 65, 75, 0, 1 } }
        << 5.0;
    // Running totals 1 2 3 4 5 (then 5), 3 from 5-15 on, and 1 1 2 2 3 3 4: the stack
    // reads 1 6 7 9 10 11 11 12 and never falls.
    QTest::newRow("three series cumulative, automatic widths 10, 1 and 20")
        << cumulative << -1.0 << true << 0.0 << three
        << QList<QList<double>>{ { 0, -5, 5, 0, 1 }, { 0, 5, 15, 0, 2 }, { 0, 15, 25, 0, 3 },
                                 { 0, 25, 35, 0, 4 }, { 0, 35, 45, 0, 5 }, { 0, 45, 55, 0, 5 },
                                 { 0, 55, 65, 0, 5 }, { 0, 65, 75, 0, 5 },
                                 { 1, 5, 15, 2, 5 }, { 1, 15, 25, 3, 6 }, { 1, 25, 35, 4, 7 },
                                 { 1, 35, 45, 5, 8 }, { 1, 45, 55, 5, 8 }, { 1, 55, 65, 5, 8 },
                                 { 1, 65, 75, 5, 8 },
                                 { 2, 5, 15, 5, 6 }, { 2, 15, 25, 6, 7 }, { 2, 25, 35, 7, 9 },
                                 { 2, 35, 45, 8, 10 }, { 2, 45, 55, 8, 11 }, { 2, 55, 65, 8, 11 },
                                 { 2, 65, 75, 8, 12 } }
        << 12.0;

    // A typed width stays as typed: 2 wide for both, each from the class holding its
    // smallest value on the grid ..., -1, 1, 3, ... (B's largest value, 9, on the upper
    // bound of 7-9, counts in that last class).
    QTest::newRow("typed width")
        << stacked << 2.0 << true << 0.0 << ba
        << QList<QList<double>>{ { 0, 1, 3, 0, 2 }, { 0, 5, 7, 0, 2 }, { 0, 7, 9, 0, 3 },
                                 { 1, 1, 3, 2, 5 }, { 1, 3, 5, 0, 4 } }
        << 5.0;
    // A typed start of 3 fits B (5..9), not A (from 1), which alone starts at the class
    // holding its 1: together they take the automatic start, 1 wide as typed.
    QTest::newRow("typed start above a series' values")
        << cumulative << 1.0 << false << 3.0
        << QList<QList<double>>{ { 1, 2, 2, 3, 3, 3, 4 }, { 5, 6, 7, 8, 9 } }
        << QList<QList<double>>{ { 0, 0.5, 1.5, 0, 1 }, { 0, 1.5, 2.5, 0, 3 }, { 0, 2.5, 3.5, 0, 6 },
                                 { 0, 3.5, 4.5, 0, 7 }, { 0, 4.5, 5.5, 0, 7 }, { 0, 5.5, 6.5, 0, 7 },
                                 { 0, 6.5, 7.5, 0, 7 }, { 0, 7.5, 8.5, 0, 7 }, { 0, 8.5, 9.5, 0, 7 },
                                 { 1, 4.5, 5.5, 7, 8 }, { 1, 5.5, 6.5, 7, 9 }, { 1, 6.5, 7.5, 7, 10 },
                                 { 1, 7.5, 8.5, 7, 11 }, { 1, 8.5, 9.5, 7, 12 } }
        << 12.0;
}

void TestHistogram::stackedSeriesShareTheirClasses()
{
    QFETCH(int, type);
    QFETCH(double, width);
    QFETCH(bool, autoStart);
    QFETCH(double, start);
    QFETCH(QList<QList<double>>, series);
    QFETCH(QList<QList<double>>, bars);
    QFETCH(double, yMax);

    TabulonData3 doc;
    clearPage(doc);
    doc.options.Histogram_Width = width;
    doc.options.Histogram_AutoStartGroups = autoStart;
    doc.options.Histogram_StartGroups = start;
    for (int i = 0; i < series.size(); ++i) {
        setValues(doc, 2 * i, series.at(i));
        setSeries(doc, i, type, 2 * i);
    }
    compareStackedPage(doc, series.size(), bars, yMax);
}

void TestHistogram::stackedGroupedSeriesOnOneColumn()
{
    // Two stacked series of the same raw column share their classes: the second's bars
    // start at the first's tops and the y range reaches their sum.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 1, 2, 3, 3, 3 });
    setSeries(doc, 0, TbnGraphType::stackedHistogram, 0);
    setSeries(doc, 1, TbnGraphType::stackedHistogram, 0);
    doc.options.Histogram_Width = 1;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    QCOMPARE(g.extents.yMax, 6.0);
    compareBars(barsOf(dev, g, seriesColours[0]), { { 0.5, 1.5, 0, 2 }, { 1.5, 2.5, 0, 1 }, { 2.5, 3.5, 0, 3 } });
    compareBars(barsOf(dev, g, seriesColours[1]), { { 0.5, 1.5, 2, 4 }, { 1.5, 2.5, 1, 2 }, { 2.5, 3.5, 3, 6 } });
}

void TestHistogram::emptySeries_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("masked"); // values present but every one masked
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("bars");   // all of zero height
    QTest::addColumn<double>("xLow"); // the stacked kinds' empty class still widens x

    for (int scale : { 0, 1 }) {
        for (bool masked : { false, true }) {
            const QByteArray tag = QByteArray(masked ? "masked" : "empty") + (scale ? " percentage" : "");
            // No value: one empty class from -0.5 to 0.5.
            QTest::newRow("histogram " + tag) << int(TbnGraphType::histogram) << masked << scale << 0 << 0.0;
            QTest::newRow("stacked " + tag) << int(TbnGraphType::stackedHistogram) << masked << scale << 0 << -0.5;
            // The cumulative kinds draw every class, here at height 0.
            QTest::newRow("cumulative " + tag) << int(TbnGraphType::cumHistogram) << masked << scale << 1 << 0.0;
            QTest::newRow("stacked cumulative " + tag) << int(TbnGraphType::stackedCumHistogram) << masked << scale
                                                       << 1 << -0.5;
        }
    }
}

void TestHistogram::emptySeries()
{
    QFETCH(int, type);
    QFETCH(bool, masked);
    QFETCH(int, scale);
    QFETCH(int, bars);
    QFETCH(double, xLow);

    TabulonData3 doc;
    clearPage(doc);
    if (masked) {
        setValues(doc, 2, { 4, 4, 6 });
        for (int row = 0; row < 3; ++row)
            doc.columns[2].setKind(row, TbnCellMasked);
        doc.columns[2].invalidateStatistics();
    }
    setSeries(doc, 0, type, 2);
    doc.options.Histogram_ShowFreq = scale;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);

    // Nothing contributed but the stacked kinds' empty class: the bounds fall back to 0.
    QCOMPARE(g.extents.xMin, xLow);
    QCOMPARE(g.extents.xMax, -xLow);
    QCOMPARE(g.extents.yMin, 0.0);
    QCOMPARE(g.extents.yMax, 0.0);
    const Drawing d = barsOf(dev, g, seriesColours[0]);
    QCOMPARE(d.fills.size(), bars);
    for (const Bar &b : d.fills)
        QCOMPARE(b.top, b.bottom);
    // The outline of the class at height 0 runs along the zero line, cut where the class
    // reaches beyond the scale: every point of it on the line and within the data area.
    const QRectF area = g.plane.dataArea();
    int outlines = 0;
    for (const TbnRecordedItem &item : dev.items(TbnRecordedItem::Polyline)) {
        if (item.pen.color().rgb() != seriesColours[0].rgb())
            continue;
        ++outlines;
        for (const QPointF &p : item.mappedPoints()) {
            QCOMPARE(g.plane.screenToData(p, false).y, 0.0);
            QVERIFY(area.adjusted(-1, -1, 1, 1).contains(p));
        }
    }
    QCOMPARE(outlines, bars);
}

void TestHistogram::hiddenAndIgnoredSeries_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<double>("yMax");

    // Series 1 (shown): 1 and 2; series 2: 1, 1, 1, 2 on the same classes (width 1).
    QTest::newRow("hidden histogram widens") << int(TbnGraphType::histogram) << true << 3.0;
    QTest::newRow("ignored histogram does not") << int(TbnGraphType::histogram) << false << 1.0;
    QTest::newRow("hidden stacked does not") << int(TbnGraphType::stackedHistogram) << true << 1.0;
    QTest::newRow("ignored stacked does not") << int(TbnGraphType::stackedHistogram) << false << 1.0;
    // The hidden stacked cumulative series still adds its totals (3, 4) to the stacks.
    QTest::newRow("hidden stacked cumulative raises") << int(TbnGraphType::stackedCumHistogram) << true << 6.0;
    QTest::newRow("ignored stacked cumulative does not") << int(TbnGraphType::stackedCumHistogram) << false << 2.0;
}

void TestHistogram::hiddenAndIgnoredSeries()
{
    QFETCH(int, type);
    QFETCH(bool, hide);
    QFETCH(double, yMax);

    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1, 2 });
    setValues(doc, 1, { 1, 1, 1, 2 });
    setSeries(doc, 0, type, 0);
    setSeries(doc, 1, type, 1);
    doc.options.Histogram_Width = 1;
    if (hide)
        doc.options.dataSets[1].hideGraph = true;
    else
        doc.options.dataSets[1].ignoreData = true;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(600, 400));
    draw(g, doc, dev);
    QCOMPARE(g.extents.yMax, yMax);
    const Drawing second = barsOf(dev, g, seriesColours[1]);
    QVERIFY(second.fills.isEmpty());
    QVERIFY(second.outlines.isEmpty());
    QVERIFY(!barsOf(dev, g, seriesColours[0]).fills.isEmpty());
}

void TestHistogram::highlightedRows()
{
    TabulonData3 doc;
    clearPage(doc);
    // Class intervals: the highlighted row's bar takes the highlight brush.
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 3 } });
    doc.columns[1].setKind(1, TbnCellHighlighted);
    setSeries(doc, 0, TbnGraphType::histogram, 1);
    // Grouped data of a data column with its frequencies beside it: the class holding a
    // highlighted value is highlighted.
    TabulonColumn3 &f = doc.columns[3];
    f.setUserType(TbnColumnFrequency);
    for (int row = 0; row < 3; ++row) {
        doc.columns[2].setText(row, QString::number(row + 1));
        f.setValueFromText(row, QString::number(row + 1));
        f.setFrequencyFromText(row, "1");
    }
    doc.columns[2].setKind(2, TbnCellHighlighted);
    // A plain data column without frequencies beside it keeps the fill brush.
    setValues(doc, 5, { 1, 2, 3 });
    doc.columns[5].setKind(0, TbnCellHighlighted);
    doc.fixColumnTypes();
    setSeries(doc, 1, TbnGraphType::stackedHistogram, 2);
    setSeries(doc, 2, TbnGraphType::histogram, 5);
    doc.options.Histogram_Width = 1;
    const QColor highlight = doc.options.dataSets[0].effectiveBrush().color();
    QVERIFY(highlight.rgb() != seriesColours[0].rgb());

    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);

    const Drawing first = barsOf(dev, g, seriesColours[0], highlight);
    QCOMPARE(first.fills.size(), 2);
    QCOMPARE(first.fills[0].brush.rgb(), seriesColours[0].rgb());
    QCOMPARE(first.fills[1].brush.rgb(), highlight.rgb());
    QCOMPARE(first.fills[0].brush.alpha(), doc.options.dataSets[0].Transparency);

    const QColor highlight2 = doc.options.dataSets[1].effectiveBrush().color();
    const Drawing second = barsOf(dev, g, seriesColours[1], highlight2);
    QCOMPARE(second.fills.size(), 3);
    QCOMPARE(second.fills[0].brush.rgb(), seriesColours[1].rgb());
    QCOMPARE(second.fills[2].brush.rgb(), highlight2.rgb());

    const QColor highlight3 = doc.options.dataSets[2].effectiveBrush().color();
    const Drawing third = barsOf(dev, g, seriesColours[2], highlight3);
    QCOMPARE(third.fills.size(), 3);
    for (const Bar &b : third.fills)
        QCOMPARE(b.brush.rgb(), seriesColours[2].rgb());
}

void TestHistogram::categoryMode()
{
    // Two histograms with overlapping classes on label-based axes: a class sits at the
    // position of its mid-point in the merged category list, a shared class at the
    // first series' position.
    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 3 } });
    setIntervals(doc, 2, { { 10, 20, 4 }, { 20, 30, 1 } });
    setSeries(doc, 0, TbnGraphType::histogram, 1);
    setSeries(doc, 1, TbnGraphType::histogram, 3);
    doc.options.UseLabelBasedAxes = true;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);

    auto *second = qobject_cast<TbnGCDiscretableBase *>(g.component(1));
    QVERIFY(second);
    QVERIFY(second->options.UseLabelBasedAxes); // refreshed by the drawing pass
    TabulonValue shared, own;
    shared.value = 10;
    shared.upper = 20;
    own.value = 20;
    own.upper = 30;
    const double sharedAt = second->binLow(shared);
    const double ownAt = second->binLow(own);
    QCOMPARE(sharedAt, double(second->categoryValues.indexOf(15)));
    QCOMPARE(ownAt, double(second->categoryValues.indexOf(25)));
    QVERIFY(ownAt > sharedAt);
    QVERIFY(second->categoryValues.indexOf(5) < sharedAt);
    QCOMPARE(second->binHigh(own), ownAt + 1);
    // Both series drew both their bars.
    QCOMPARE(barsOf(dev, g, seriesColours[0]).fills.size(), 2);
    QCOMPARE(barsOf(dev, g, seriesColours[1]).fills.size(), 2);
}

void TestHistogram::maskedRowsLeftOut()
{
    // A masked class-interval row draws nothing and counts for nothing.
    TabulonData3 doc;
    clearPage(doc);
    setIntervals(doc, 0, { { 0, 10, 2 }, { 10, 20, 9 }, { 20, 30, 3 } });
    doc.columns[1].setKind(1, TbnCellMasked);
    doc.columns[1].invalidateStatistics();
    setSeries(doc, 0, TbnGraphType::cumHistogram, 1);
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);
    QCOMPARE(g.extents.yMax, 5.0);
    compareBars(barsOf(dev, g, seriesColours[0]), { { 0, 10, 0, 2 }, { 20, 30, 0, 5 } });
}

void TestHistogram::farBarsOnAFixedRange()
{
    // Bars far outside a range the user fixed, and extreme class settings, are painted
    // into a real picture without harm.
    TabulonData3 doc;
    clearPage(doc);
    setValues(doc, 0, { 1e9, -1e9, 3e12, 5 });
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    setSeries(doc, 1, TbnGraphType::stackedCumHistogram, 0);
    doc.options.Histogram_Width = 1e-3; // capped at 10000 classes
    doc.options.Histogram_ShowFreq = 3;
    KvOptionAxis &x = doc.options.plane.xAxis;
    KvOptionAxis &y = doc.options.plane.yAxis;
    x.AutoMin = x.AutoMax = y.AutoMin = y.AutoMax = false;
    x.Min = y.Min = QStringLiteral("0");
    x.Max = y.Max = QStringLiteral("1");
    TabulonGraphPlane g;
    paintIntoPicture(g, doc);
    auto *c = qobject_cast<TbnGCDiscretableBase *>(g.component(0));
    QCOMPARE(c->componentBins.size(), 10000);
    double total = 0;
    for (const TabulonValue *bin : c->componentBins)
        total += bin->frequency;
    QCOMPARE(total, 4.0); // the last class takes every value above it
}

void TestHistogram::manyStackedSeriesPoolTheirClasses()
{
    // Every series of a page stacked, each on its own column whose two values lie 9999.5
    // apart, classes of width 1: each series makes the 10000 classes it is allowed, far
    // from the others', so the shared bins hold 24 * 10000 of them. Finding the bin of
    // each class must not walk the list of the ones before it (that drawing took hours).
    TabulonData3 doc;
    clearPage(doc);
    const int series = KvOptionTabulon3::DataSetCount;
    for (int i = 0; i < series; ++i) {
        setValues(doc, i, { i * 1e5, i * 1e5 + 9999.5 });
        setSeries(doc, i, TbnGraphType::stackedHistogram, i);
    }
    doc.options.Histogram_Width = 1;
    TabulonGraphPlane g;
    paintIntoPicture(g, doc);
    QCOMPARE(g.extents.bins.size(), series * 10000);
    // The drawing pass stacked each series into its own classes: two values each, the
    // lower in the first class, the upper in the last.
    double total = 0;
    for (const TabulonValue &bin : qAsConst(g.extents.bins))
        total += bin.frequency;
    QCOMPARE(total, 2.0 * series);
    QCOMPARE(g.extents.bins.first().frequency, 1.0);
    QCOMPARE(g.extents.bins.last().frequency, 1.0);
}

void TestHistogram::automaticClassesOfAnySize_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("firstLower");
    QTest::addColumn<QList<double>>("counts");

    // The automatic width is the 1-2-5 step not below the range over 12; the classes are
    // centred on multiples of it, the first holding the smallest value.
    // Ten country populations: 1285000000 / 12 = 107083333, width 2e8, first class from 1e8.
    QTest::newRow("populations") << QList<double>{ 1412000000, 1408000000, 333000000, 275000000, 231000000,
                                                   215000000, 218000000, 170000000, 144000000, 127000000 }
                                 << 2e8 << 1e8 << QList<double>{ 7, 1, 0, 0, 0, 0, 2 };
    // 1.8e9 / 12 = 1.5e8: width 2e8, 1.2e9 in the class from 1.1e9.
    QTest::newRow("1.2e9..3e9") << QList<double>{ 1.2e9, 1.8e9, 2.4e9, 3e9 } << 2e8 << 1.1e9
                                << QList<double>{ 1, 0, 0, 1, 0, 0, 1, 0, 0, 1 };
    QTest::newRow("1.2e12..3e12") << QList<double>{ 1.2e12, 1.8e12, 2.4e12, 3e12 } << 2e11 << 1.1e12
                                  << QList<double>{ 1, 0, 0, 1, 0, 0, 1, 0, 0, 1 };
    // 0.000075 / 12 = 0.00000625: width 0.00001, 0.000025 opening the third class.
    QTest::newRow("millionths") << QList<double>{ 0.000012, 0.000025, 0.000087 } << 0.00001 << 0.000005
                                << QList<double>{ 1, 0, 1, 0, 0, 0, 0, 0, 1 };
}

// Far from zero and of any size, the automatic classes are a handful of bars, each drawn
// at its bounds and height inside the picture.
void TestHistogram::automaticClassesOfAnySize()
{
    QFETCH(QList<double>, values);
    QFETCH(double, width);
    QFETCH(double, firstLower);
    QFETCH(QList<double>, counts);

    TabulonData3 doc;
    clearPage(doc);
    for (int row = 0; row < values.size(); ++row)
        doc.columns[0].setText(row, QString::number(values.at(row), 'f', 10));
    doc.columns[0].invalidateStatistics();
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    TabulonGraphPlane g;
    const QRectF picture(0, 0, 800, 500);
    TbnRecordingDevice dev(picture.size().toSize());
    draw(g, doc, dev);

    auto *c = qobject_cast<TbnGCDiscretableBase *>(g.component(0));
    QVERIFY(c);
    QCOMPARE(c->classWidth, width);
    QCOMPARE(c->componentBins.size(), counts.size());
    QList<QList<double>> bars;
    for (int i = 0; i < counts.size(); ++i) {
        const TabulonValue *bin = c->componentBins.at(i);
        const double lower = firstLower + i * width;
        QVERIFY2(std::fabs(bin->value - lower) <= 1e-9 * width, qPrintable(QString::number(bin->value)));
        QVERIFY(std::fabs(bin->upper - (lower + width)) <= 1e-9 * width);
        QCOMPARE(bin->frequency, counts.at(i));
        if (counts.at(i) > 0)
            bars << QList<double>{ lower, lower + width, 0, counts.at(i) };
    }
    compareBars(barsOf(dev, g, seriesColours[0]), bars);
    for (const TbnRecordedItem &item : dev.items(TbnRecordedItem::Polygon))
        for (const QPointF &p : item.mappedPoints())
            QVERIFY2(picture.contains(p), qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
}

void TestHistogram::newPageGroupsWithTheStoredOrAutomaticWidth_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<QList<double>>>("bars");
    // No width stored: automatic, 0.8 / 12 -> 0.1, one bar for each value.
    QList<QList<double>> tenths;
    for (int i = 1; i <= 9; ++i)
        tenths << QList<double>{ i / 10.0 - 0.05, i / 10.0 + 0.05, 0, 1 };
    QTest::newRow("no width stored") << QVariant() << 0.1 << tenths;
    // A width the teacher stored stays: 0.5, classes centred on 0, 0.5 and 1.
    QTest::newRow("stored width") << QVariant(0.5) << 0.5
                                  << QList<QList<double>>{ { -0.25, 0.25, 0, 2 }, { 0.25, 0.75, 0, 5 },
                                                           { 0.75, 1.25, 0, 2 } };
}

void TestHistogram::newPageGroupsWithTheStoredOrAutomaticWidth()
{
    QFETCH(QVariant, stored);
    QFETCH(double, width);
    QFETCH(QList<QList<double>>, bars);
    if (stored.isValid()) {
        KvSettings settings;
        settings.setValue(QStringLiteral("Tbn/Histogram_Width"), stored);
        settings.sync();
    }

    TabulonData3 doc; // a new page, made from the settings
    setValues(doc, 0, { 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9 });
    doc.options.title.clear();
    for (int i = 0; i < KvOptionTabulon3::DataSetCount; ++i)
        doc.options.dataSets[i].columns[0] = -1;
    setSeries(doc, 0, TbnGraphType::histogram, 0);
    doc.options.dataSets[0].dsPen.setColor(seriesColours[0]);
    doc.options.dataSets[0].AutoBrush = true;
    TabulonGraphPlane g;
    TbnRecordingDevice dev(QSize(800, 500));
    draw(g, doc, dev);

    auto *c = qobject_cast<TbnGCDiscretableBase *>(g.component(0));
    QVERIFY(c);
    QCOMPARE(c->classWidth, width);
    compareBars(barsOf(dev, g, seriesColours[0]), bars);
}

QTEST_MAIN(TestHistogram)
#include "tst_histogram.moc"
