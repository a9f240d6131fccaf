// Options a file or a typing user can produce, laid out and drawn in every grid mode:
// the plane must neither crash, overflow nor hang (the sanitizers watch the arithmetic).
#include <QtTest>
#include <QPainter>
#include <QRandomGenerator>

#include <functional>

#include "kvplane5.h"
#include "kvtriaxes2.h"
#include "tbnnumeric.h"
#include "tbnrecordingpainter.h"
#include "tbnregionmap.h"

using Change = std::function<void(KvOptionPlane5 &)>;
// Makes the function type known to the Qt meta type system, because addColumn and QFETCH carry
// each table value as a meta type.
Q_DECLARE_METATYPE(Change)

class TestPlaneHostile : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs an edit of the default options with a rectangle. survives() applies the edit
    // anew for every grid mode, so a row must not rely on state left by an earlier call.
    void survives_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QRect>("rect");
        const QRect page(10, 10, 500, 400);
        QTest::newRow("unreadable bounds") << Change([](KvOptionPlane5 &o) {
            o.xAxis.Max = "abc";
            o.yAxis.Min = "1/0";
        }) << page;
        // The x span of 2E300 still fits a double, but its square does not. On y, doubling 1E308
        // already passes the limit of about 1.8E308.
        QTest::newRow("huge bounds") << Change([](KvOptionPlane5 &o) {
            o.xAxis.Min = "-1E300";
            o.xAxis.Max = "1E300";
            o.yAxis.Max = "1E308";
        }) << page;
        // These values are still normal doubles, but the product of two of them underflows to
        // zero, so a later division by it would fail.
        QTest::newRow("tiny range") << Change([](KvOptionPlane5 &o) {
            o.xAxis.Min = "1E-300";
            o.xAxis.Max = "2E-300";
            o.yAxis.LogScale = true;
            o.yAxis.Min = "1E-300";
            o.yAxis.Max = "1E-299";
        }) << page;
        // Over the default -10 to 10, a minor step of 1E-15 means 2E16 positions, far more than an
        // int can count or a loop can finish.
        QTest::newRow("tiny typed steps") << Change([](KvOptionPlane5 &o) {
            for (KvOptionAxis *a : { &o.xAxis, &o.yAxis }) {
                a->AutoMajor = a->AutoMinor = false;
                a->Major = "1E-12";
                a->Minor = "1E-15";
            }
        }) << page;
        QTest::newRow("negative and huge steps") << Change([](KvOptionPlane5 &o) {
            o.xAxis.AutoMajor = o.xAxis.AutoMinor = false;
            o.xAxis.Major = "-2";
            o.xAxis.Minor = "1E300";
        }) << page;
        QTest::newRow("log of negatives and the missing value") << Change([](KvOptionPlane5 &o) {
            o.xAxis.LogScale = true;
            o.xAxis.Min = "-1E12";
            o.xAxis.Max = "-1E-12";
            o.yAxis.LogScale = true;
            o.yAxis.Max = "abc";
        }) << page;
        // Even a one pixel length times 1e12 is beyond the range of int.
        QTest::newRow("size factors") << Change([](KvOptionPlane5 &o) {
            o.sizeFactor = 1e12;
            o.xAxis.BreakWidth = 50;
        }) << page;
        QTest::newRow("fixed scales of nothing") << Change([](KvOptionPlane5 &o) {
            o.ScaleRestriction = 2;
            o.xScaleMeasurement = 0;
            o.yScaleMeasurement = 1e300;
        }) << page;
        QTest::newRow("equal aspect on a point") << Change([](KvOptionPlane5 &o) { o.ScaleRestriction = 1; })
                                                 << QRect(0, 0, 0, 0);
        // With a negative width QRect puts the right edge at 500 - 300 - 1 = 199, left of the left
        // edge at 500; the bottom edge likewise lands at 199, above the top.
        QTest::newRow("inverted rectangle") << Change([](KvOptionPlane5 &o) { o.UseSupplementaryAxis = true; })
                                            << QRect(500, 400, -300, -200);
        // 5000 labels across a page 500 pixels wide leave a tenth of a pixel for each, while the y
        // axis gets a single label with no text.
        QTest::newRow("many categories") << Change([](KvOptionPlane5 &o) {
            QStringList many;
            for (int i = 0; i < 5000; ++i)
                many << QString::number(i);
            o.xAxis.setCategoryLabels(many, {});
            o.yAxis.setCategoryLabels({ QString() }, {});
        }) << page;
    }
    void survives()
    {
        QFETCH(Change, change);
        QFETCH(QRect, rect);
        // The two low bits of mode choose the grid: 0 is lines, 1 polar lines, 2 dots and 3 polar
        // dots. They are set after the change, so no row can override them.
        for (int mode = 0; mode < 4; ++mode) {
            KvOptionPlane5 o;
            o.setDefaults(0, QStringLiteral("Plane"));
            change(o);
            o.grid.UsePolarGrid = mode & 1;
            o.grid.ShowGridDots = mode & 2;
            // Declared before the painter so that it is destroyed after it; a painter must not
            // outlive its device.
            TbnRecordingDevice device;
            QPainter painter(&device);
            TbnRegionMap map;
            KvPlane5 plane;
            plane.setOptionsAndLayout(rect, o, &painter, &map);
            plane.drawBackgroundAndGrid(&painter);
            plane.drawAxes(&painter, true, false);
            // The results are dropped on purpose: these calls only have to return without tripping
            // a sanitizer.
            plane.dataToScreen(1, 1);
            plane.screenToData(QPointF(100, 100), true);
            plane.snapToGrid(3.3, 4.4, 3);
            // Catches a runaway loop that does end but leaves a mark for every step.
            QVERIFY(device.items().size() < 200000);
        }
    }

    // Many mixed option sets, from a fixed seed: every switch of the axes and the grid
    // together with awkward range and step texts.
    void mixedOptions()
    {
        // The fixed seed repeats the same number sequence, so a failing run can be reproduced.
        // Adding or removing a draw shifts all the values after it.
        QRandomGenerator rng(20261214);
        // Minimum and maximum are picked independently, so they can be equal or reversed. 1E12
        // with 1000000000001.2 gives a range of 1.2 where neighbouring doubles are about 0.0001
        // apart.
        const QStringList numbers = { "0", "-0", "1", "-1", "2pi", "-pi/2", "90`", "360", "1E-9", "1E12", "-1E12",
                                      "0.001", "abc", "", "5/0", "1000000000001.2", "-7.5", "3", "1/3", "e" };
        auto pick = [&](const QStringList &l) { return l.at(int(rng.bounded(l.size()))); };
        auto flip = [&]() { return rng.bounded(2) == 1; };
        for (int run = 0; run < 150; ++run) {
            KvOptionPlane5 o;
            o.setDefaults(int(rng.bounded(6)), QStringLiteral("Plane"));
            for (KvOptionAxis *a : { &o.xAxis, &o.yAxis, &o.sAxis }) {
                a->Min = pick(numbers);
                a->Max = pick(numbers);
                a->Major = pick(numbers);
                a->Minor = pick(numbers);
                a->AutoMin = flip();
                a->AutoMax = flip();
                a->AutoMajor = flip();
                a->AutoMinor = flip();
                a->LogScale = rng.bounded(4) == 0;
                a->reversed = flip();
                a->AllowBreakScale = flip();
                a->ExpandScaleForArrows = flip();
                a->expandAwayFromZeroOnly = flip();
                a->LargeGrid = flip();
                a->restrictGraphToGrid = flip();
                a->DetectAngleCues = flip();
                a->ShowAsTime = rng.bounded(5) == 0;
                a->unsignedNegativeScale = flip();
                a->fixedAxisType = rng.bounded(4) == 0;
                a->AxisType = int(rng.bounded(9));
                a->TickStyle = int(rng.bounded(5));
                a->BreakType = int(rng.bounded(5));
                a->NotateEndEqn = flip();
                a->NotateMidEqn = flip();
                a->NotateMid = flip() ? QStringLiteral("t^2`") : QString();
                a->LabelTickLocation = flip();
                a->ShowTickAtZero = flip();
                if (rng.bounded(4) == 0)
                    a->setCategoryLabels({ "a", "bb", "ccc" }, {});
            }
            o.UseSupplementaryAxis = rng.bounded(3) == 0;
            o.ScaleRestriction = int(rng.bounded(3));
            o.RectBias = flip();
            o.AngleSystem = int(rng.bounded(3));
            o.ShowOriginStyle = int(rng.bounded(5));
            o.grid.UsePolarGrid = flip();
            o.grid.ShowGridDots = flip();
            // The upper bound is exclusive: 0 to 72 rays, where 0 draws none.
            o.grid.PolarRays = int(rng.bounded(73));
            TbnRecordingDevice device;
            QPainter painter(&device);
            TbnRegionMap map;
            KvPlane5 plane;
            plane.setOptionsAndLayout(QRect(0, 0, 400 + int(rng.bounded(400)), 300 + int(rng.bounded(300))), o,
                                      &painter, &map);
            plane.drawBackgroundAndGrid(&painter);
            plane.drawAxes(&painter, flip(), flip());
            // drawAxes clears this flag when it is done, so it is set right before the second
            // call; the first call has drawn the full axes.
            plane.faintAxes = true;
            plane.drawAxes(&painter);
            const KvPoint s = plane.dataToScreen(1.5, -2.5);
            plane.screenToData(s.toPointF(), true);
            plane.snapToGrid(1.26, 2.51, int(rng.bounded(4)));
            QVERIFY(device.items().size() < 200000);
        }
    }

    void triangleOnNothing()
    {
        KvOptionPlane5 o;
        o.setDefaults(4, QStringLiteral("Plane"));
        TbnRecordingDevice device;
        QPainter painter(&device);
        KvTriAxes2 t;
        t.layout(QRect(0, 0, 0, 0), &o, &painter);
        // An empty rectangle may give a side of zero, but never a negative one.
        QVERIFY(t.side >= 0);
        t.draw(&painter);
        // Lays out the same object again, so nothing from the empty layout may linger.
        t.layout(QRect(0, 0, 40, 40), &o, &painter);
        t.draw(&painter);
        // The two coordinates add up to 2e308, more than a double holds, so the point must come
        // back as missing in both x and y.
        QVERIFY(t.toScreen(1e308, 1e308, 0) == KvPoint(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE));
    }
};

QTEST_MAIN(TestPlaneHostile)
#include "tst_planehostile.moc"
