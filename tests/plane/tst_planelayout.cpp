// Plane layout and the mappings between data and screen.
#include <QtTest>
#include <QPainter>

#include <cmath>

#include "kvlabelaxis2.h"
#include "kvplane5.h"
#include "tbnnumeric.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"

namespace {

const QRect pageRect(20, 20, 600, 440);

KvOptionPlane5 planeOptions(int kind = 0)
{
    KvOptionPlane5 o;
    o.setDefaults(kind, QStringLiteral("Plane"));
    return o;
}

struct Laid
{
    TbnRecordingDevice device{ QSize(800, 600) };
    QPainter painter{ &device };
    TbnRegionMap map;
    KvPlane5 plane;
    explicit Laid(const KvOptionPlane5 &o, QRect rect = pageRect) { plane.setOptionsAndLayout(rect, o, &painter, &map); }
};

bool near(const KvPoint &a, const KvPoint &b, double tol = 1e-6)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

const KvPoint missing(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE);

} // namespace

class TestPlaneLayout : public QObject
{
    Q_OBJECT
private slots:
    void beforeLayout()
    {
        KvPlane5 plane;
        QVERIFY(!plane.axisX && !plane.axisY);
        QCOMPARE(plane.axisXKind, int(KvPlane5::NoAxis));
        QVERIFY(plane.dataToScreen(0, 0) == missing);
        QVERIFY(plane.screenToData(QPointF(10, 10), false) == missing);
        QVERIFY(!plane.containsPoint(0, 0));
        // without a painter nothing happens at all
        KvOptionPlane5 o = planeOptions();
        plane.setOptionsAndLayout(pageRect, o, nullptr, nullptr);
        QVERIFY(plane.screenRect.isNull());
        QVERIFY(!plane.axisX);
    }

    void originAndAxes()
    {
        Laid laid(planeOptions());
        KvPlane5 &p = laid.plane;
        QCOMPARE(p.screenRect, pageRect);
        QCOMPARE(p.axisXKind, int(KvPlane5::NumericAxis));
        const KvPoint o = p.dataToScreen(0, 0);
        QVERIFY(near(o, p.screenOrigin));
        // the x axis runs through the origin horizontally, the y axis vertically
        QVERIFY(near(p.axisX->valueToPoint(0), o));
        QCOMPARE(p.axisX->startPoint.y, o.y);
        QCOMPARE(p.axisY->startPoint.x, o.x);
        // both axes inside the rectangle for -10..10
        QVERIFY(pageRect.contains(p.axisX->startPoint.toPointF().toPoint()));
        QVERIFY(pageRect.contains(p.axisY->endPoint.toPointF().toPoint()));
        // x grows to the right, y upwards
        QVERIFY(p.dataToScreen(5, 0).x > o.x);
        QVERIFY(p.dataToScreen(0, 5).y < o.y);
        QVERIFY(near(p.dataToScreen(3, -4), KvPoint(p.dataToScreen(3, 0).x, p.dataToScreen(0, -4).y)));
    }

    void missingData()
    {
        Laid laid(planeOptions());
        QVERIFY(laid.plane.dataToScreen(Tbn_MISSING_VALUE, 1) == missing);
        QVERIFY(laid.plane.dataToScreen(1, -Tbn_MISSING_VALUE) == missing);
        QVERIFY(laid.plane.dataToScreen(std::nan(""), 1) == missing);
        QVERIFY(laid.plane.dataToScreen(1, INFINITY) == missing);
        // far outside the range: on the axis's line a thousand scale lengths beyond its
        // end, not an overflowed number
        const KvPoint far = laid.plane.dataToScreen(1e300, 0);
        const KvAxis5 &x = *laid.plane.axisX;
        QVERIFY(near(far, KvPoint(x.scaleEnd.x + 1000 * (x.scaleEnd.x - x.scaleStart.x), laid.plane.screenOrigin.y)));
    }

    void roundTrip()
    {
        KvOptionPlane5 o = planeOptions();
        o.xAxis.Min = "-3";
        o.xAxis.Max = "7";
        o.yAxis.Min = "-20";
        o.yAxis.Max = "50";
        Laid laid(o);
        for (const KvPoint d : { KvPoint(1.5, 2.25), KvPoint(-2, -17), KvPoint(6.5, 40) }) {
            const KvPoint s = laid.plane.dataToScreen(d);
            QVERIFY(near(laid.plane.screenToData(s.toPointF(), false), d, 1e-9));
        }
    }

    void polarAngles_data()
    {
        QTest::addColumn<int>("system");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("up");
        QTest::newRow("degrees") << 0 << -180.0 << 90.0;
        QTest::newRow("radians") << 1 << -M_PI << M_PI / 2;
        QTest::newRow("gradians") << 2 << -200.0 << 100.0;
        QTest::newRow("unknown as degrees") << 7 << -180.0 << 90.0;
    }
    void polarAngles()
    {
        QFETCH(int, system);
        QFETCH(double, left);
        QFETCH(double, up);
        KvOptionPlane5 o = planeOptions();
        o.AngleSystem = system;
        Laid laid(o);
        const KvPlane5 &p = laid.plane;
        const KvPoint l = p.screenToData(p.dataToScreen(-4, 0).toPointF(), true);
        QVERIFY(std::fabs(l.x - 4) < 1e-9);
        QVERIFY(std::fabs(l.y - left) < 1e-6);
        const KvPoint r = p.screenToData(p.dataToScreen(4, 0).toPointF(), true);
        QCOMPARE(r.y, 0.0);
        const KvPoint u = p.screenToData(p.dataToScreen(0, 3).toPointF(), true);
        QVERIFY(std::fabs(u.x - 3) < 1e-9);
        QVERIFY(std::fabs(u.y - up) < 1e-6);
    }

    void equalAspect()
    {
        KvOptionPlane5 o = planeOptions();
        o.ScaleRestriction = 1;
        o.yAxis.Min = "-5";
        o.yAxis.Max = "5";
        Laid laid(o);
        const KvPlane5 &p = laid.plane;
        const KvPoint zero = p.dataToScreen(0, 0);
        const double ux = (p.dataToScreen(4, 0) - zero).length();
        const double uy = (p.dataToScreen(0, 4) - zero).length();
        QVERIFY2(std::fabs(ux - uy) < ux * 0.01, qPrintable(QString("%1 %2").arg(ux).arg(uy)));
        // the axes still cross at the origin
        QVERIFY(near(zero, p.screenOrigin, 1.0));
        QVERIFY(std::fabs(p.axisY->startPoint.x - zero.x) <= 1.0);
    }

    void fixedScales()
    {
        KvOptionPlane5 o = planeOptions();
        o.ScaleRestriction = 2;
        o.xScaleMeasurement = 1000; // 10 mm per unit
        o.yScaleMeasurement = 500;  // 5 mm per unit
        Laid laid(o);
        const KvPlane5 &p = laid.plane;
        const KvPoint zero = p.dataToScreen(0, 0);
        // at 96 dots per inch 10 mm is 96 / 2.54 = 37.795 pixels
        const double ux = (p.dataToScreen(1, 0) - zero).length();
        const double uy = (p.dataToScreen(0, 1) - zero).length();
        QVERIFY2(std::fabs(ux - 37.795) < 0.5, qPrintable(QString::number(ux)));
        QVERIFY2(std::fabs(uy - 18.898) < 0.5, qPrintable(QString::number(uy)));
    }

    void regions()
    {
        Laid laid(planeOptions());
        const KvPlane5 &p = laid.plane;
        const QRect *g = laid.map.planeRegions;
        const KvPoint c1 = p.dataToScreen(p.axisX->rangeMin, p.axisY->rangeMax);
        const KvPoint c2 = p.dataToScreen(p.axisX->rangeMax, p.axisY->rangeMin);
        QCOMPARE(g[15], QRect(QPoint(int(c1.x), int(c1.y)), QSize(int(c2.x) - int(c1.x), int(c2.y) - int(c1.y))));
        // the origin mark: a square of twice the radius about the origin
        QCOMPARE(g[2].size(), QSize(10, 10));
        QVERIFY(g[2].contains(p.screenOrigin.toPointF().toPoint()));
        // both axes have put down their regions
        QVERIFY(!g[5].isNull() && !g[7].isNull() && !g[10].isNull() && !g[12].isNull());

        // lookups: inside the data area away from the axes; nowhere at all
        const QPoint inData = p.dataToScreen(7, 7).toPointF().toPoint();
        QCOMPARE(laid.map.planeRegionAt(inData), 15);
        QCOMPARE(laid.map.planeRegionAt(QPoint(-50, -50)), 17);
        // at the origin the lowest index wins
        QCOMPARE(laid.map.planeRegionAt(p.screenOrigin.toPointF().toPoint()), 2);
    }

    void categoryAxisFollowsLabels()
    {
        KvOptionPlane5 o = planeOptions();
        o.ScaleRestriction = 1;
        o.xAxis.setCategoryLabels({ "Red", "Green", "Blue" }, { 1, 2, 3 });
        Laid laid(o);
        KvPlane5 &p = laid.plane;
        QCOMPARE(p.axisXKind, int(KvPlane5::CategoryAxis));
        QVERIFY(dynamic_cast<KvLabelAxis2 *>(p.axisX.get()));
        QVERIFY(p.hasCategoryAxis);
        QCOMPARE(p.options.ScaleRestriction, 0);
        QCOMPARE(p.axisX->rangeMax, 3.0);
        // categories start at the y axis
        QVERIFY(near(p.dataToScreen(0, 0), p.screenOrigin));

        KvAxis5 *before = p.axisX.get();
        p.setOptionsAndLayout(pageRect, o, &laid.painter, &laid.map);
        QCOMPARE(p.axisX.get(), before); // kept while it stays a category axis

        o.xAxis.categoryLabels.clear();
        p.setOptionsAndLayout(pageRect, o, &laid.painter, &laid.map);
        QCOMPARE(p.axisXKind, int(KvPlane5::NumericAxis));
        QVERIFY(!dynamic_cast<KvLabelAxis2 *>(p.axisX.get()));
        QVERIFY(!p.hasCategoryAxis);
        QCOMPARE(p.options.ScaleRestriction, 1);
    }

    void axisEndsByRange()
    {
        const int gap = 5;
        // yMin equal to yMax: treated as yMin + 1, so the top end sits a gap below the top
        KvOptionPlane5 o = planeOptions();
        o.yAxis.Min = "0";
        o.yAxis.Max = "0";
        Laid equal(o);
        QCOMPARE(equal.plane.axisY->endPoint.y, double(pageRect.top() + gap));

        // all y negative: the y axis's top end, where the x axis crosses it, lies inside
        // the rectangle below a margin that holds the x axis's numbers above its line
        o.yAxis.Min = "-10";
        o.yAxis.Max = "-2";
        Laid below(o);
        const KvPlane5 &b = below.plane;
        const QRect *bg = below.map.planeRegions;
        QVERIFY(b.axisY->endPoint.y > pageRect.top());
        QCOMPARE(b.screenOrigin.y, b.axisY->endPoint.y);
        QCOMPARE(b.axisX->startPoint.y, b.screenOrigin.y);
        QVERIFY(b.axisX->numbersOpposite && !b.axisY->numbersOpposite);
        QVERIFY(bg[7].bottom() < b.screenOrigin.y && bg[7].top() >= pageRect.top());
        QVERIFY(pageRect.contains(bg[15]));

        // all x negative: the y axis stands at the x axis's right end, its numbers right
        // of it in a margin inside the rectangle
        o = planeOptions();
        o.xAxis.Min = "-10";
        o.xAxis.Max = "-1";
        Laid left(o);
        const KvPlane5 &l = left.plane;
        const QRect *lg = left.map.planeRegions;
        QCOMPARE(l.axisY->startPoint.x, l.axisX->endPoint.x);
        QVERIFY(l.axisY->numbersOpposite && !l.axisX->numbersOpposite);
        QVERIFY(lg[12].left() > l.axisY->startPoint.x && lg[12].right() <= pageRect.right());
        QVERIFY(pageRect.contains(lg[15]));
    }

    void containsAndSnap()
    {
        Laid laid(planeOptions());
        KvPlane5 &p = laid.plane;
        QVERIFY(p.containsPoint(0, 0));
        QVERIFY(p.containsPoint(10.5, -10.5)); // within the arrow room
        QVERIFY(!p.containsPoint(12, 0));
        QCOMPARE(p.xScaleMin(), p.axisX->rangeMin);

        // minor step 1 in two divisions: halves, rounding half up
        QVERIFY(near(p.snapToGrid(1.26, -3.74, 2), KvPoint(1.5, -3.5)));
        QVERIFY(near(p.snapToGrid(1.25, -1.25, 2), KvPoint(1.5, -1.0)));
        QVERIFY(near(p.snapToGrid(1.26, -3.74, 0), KvPoint(1.26, -3.74)));
        QVERIFY(near(p.snapToGrid(1.26, -3.74, -2), KvPoint(1.26, -3.74)));

        // restricted to the grid: the arrow room no longer counts
        KvOptionPlane5 o = planeOptions();
        o.xAxis.restrictGraphToGrid = true;
        Laid grid(o);
        QVERIFY(!grid.plane.containsPoint(10.5, 0));
        QCOMPARE(grid.plane.xScaleMin(), -10.0);
    }

    void logarithmicThroughThePlane()
    {
        KvOptionPlane5 o = planeOptions();
        o.xAxis.LogScale = true;
        o.xAxis.Min = "1";
        o.xAxis.Max = "1000";
        o.xAxis.ExpandScaleForArrows = false;
        Laid laid(o);
        const KvPlane5 &p = laid.plane;
        const double x1 = p.dataToScreen(1, 0).x, x10 = p.dataToScreen(10, 0).x, x1000 = p.dataToScreen(1000, 0).x;
        // equal screen lengths per decade
        QVERIFY(std::fabs((x1000 - x1) - 3 * (x10 - x1)) < 1e-6);
        QVERIFY(std::fabs(p.screenToData(QPointF(x10, 100), false).x - 10) < 1e-9);
    }

    void supplementaryAxis()
    {
        KvOptionPlane5 o = planeOptions(5);
        o.xAxis.Max = "10";
        Laid laid(o);
        const KvPlane5 &p = laid.plane;
        QVERIFY(p.axisS);
        // at the x axis's maximum, standing upright beside the y axis, bottom ends level
        QVERIFY(std::fabs(p.axisS->startPoint.x - p.dataToScreen(10, 0).x) < 1e-6);
        QCOMPARE(p.axisS->startPoint.y, p.axisY->startPoint.y);
        QVERIFY(p.axisS->options.placementVertical);
        // the last axis laid out describes the vertical regions
        QVERIFY(laid.map.planeRegions[10].left() > p.screenOrigin.x);
    }

    // Whatever room the titles, end notes and scale numbers take, the plane is never drawn
    // upside down or mirrored: a value higher up a scale is never drawn lower (or further
    // left) than a smaller one. Where nothing fits, the plot shrinks to nothing.
    void neverInvertedWhateverTheTitlesTake_data()
    {
        QTest::addColumn<int>("points");    // the size of every title and number
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<double>("sizeFactor");
        QTest::addColumn<QString>("low");     // both ranges run from low to 10
        QTest::addColumn<bool>("categories"); // x a category axis of three labels
        // Categories: a box plot's or a bar graph's x axis.
        QTest::newRow("72 pt, page, categories") << 72 << pageRect << 1.0 << "0" << true;
        QTest::newRow("200 pt, small, categories") << 200 << QRect(20, 20, 160, 120) << 2.0 << "0" << true;
        for (int points : { 10, 36, 72, 200 }) {
            for (const auto &r : { std::make_pair("page", pageRect), std::make_pair("small", QRect(20, 20, 160, 120)),
                                   std::make_pair("tiny", QRect(20, 20, 40, 30)) }) {
                for (double f : { 1.0, 2.0 }) {
                    for (const char *low : { "0", "-10" })
                        QTest::newRow(qPrintable(QStringLiteral("%1 pt, %2, size %3, from %4")
                                                     .arg(points).arg(QLatin1String(r.first)).arg(f).arg(QLatin1String(low))))
                            << points << r.second << f << QString::fromLatin1(low) << false;
                }
            }
        }
    }

    void neverInvertedWhateverTheTitlesTake()
    {
        QFETCH(int, points);
        QFETCH(QRect, rect);
        QFETCH(double, sizeFactor);
        QFETCH(QString, low);
        QFETCH(bool, categories);

        KvOptionPlane5 o = planeOptions();
        o.sizeFactor = sizeFactor;
        for (KvOptionAxis *axis : { &o.xAxis, &o.yAxis }) {
            QFont font(QStringLiteral("Arial"));
            font.setPointSize(points);
            axis->NotateMid = QStringLiteral("Height of the plants\nin the school garden\nin cm");
            axis->NotateMidFont = font;
            axis->NotateEnd = QStringLiteral("height");
            axis->NotateEndFont = font;
            axis->ScaleFont = font;
        }
        o.setRangeTexts(low, QStringLiteral("10"), low, QStringLiteral("10"));
        if (categories)
            o.xAxis.categoryLabels = QStringList{ "0", "5", "10" };
        Laid laid(o, rect);
        const KvPlane5 &p = laid.plane;
        QVERIFY(p.axisX && p.axisY);
        QCOMPARE(p.axisXKind, int(categories ? KvPlane5::CategoryAxis : KvPlane5::NumericAxis));

        const double lowValue = low.toDouble();
        const double values[] = { lowValue, (lowValue + 10) / 2, 10 };
        for (int i = 0; i + 1 < 3; ++i) {
            const KvPoint x1 = p.dataToScreen(values[i], 0), x2 = p.dataToScreen(values[i + 1], 0);
            const KvPoint y1 = p.dataToScreen(0, values[i]), y2 = p.dataToScreen(0, values[i + 1]);
            QVERIFY(std::isfinite(x1.x) && std::isfinite(x2.x) && std::isfinite(y1.y) && std::isfinite(y2.y));
            QVERIFY2(x2.x >= x1.x, qPrintable(QStringLiteral("x %1 at %2, x %3 at %4")
                                                  .arg(values[i]).arg(x1.x).arg(values[i + 1]).arg(x2.x)));
            QVERIFY2(y2.y <= y1.y, qPrintable(QStringLiteral("y %1 at %2, y %3 at %4")
                                                  .arg(values[i]).arg(y1.y).arg(values[i + 1]).arg(y2.y)));
        }
        // The scales themselves run the right way: right along x, up along y.
        QVERIFY(p.axisX->scaleEnd.x >= p.axisX->scaleStart.x);
        QVERIFY(p.axisY->scaleEnd.y <= p.axisY->scaleStart.y);
        // Where there is room, the plot has its size.
        if (points == 10 && rect == pageRect) {
            QVERIFY(p.dataToScreen(10, 0).x - p.dataToScreen(lowValue, 0).x > 100);
            QVERIFY(p.dataToScreen(0, lowValue).y - p.dataToScreen(0, 10).y > 100);
        }
    }
};

QTEST_MAIN(TestPlaneLayout)
#include "tst_planelayout.moc"
