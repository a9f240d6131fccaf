// The numeric axis's range, steps, decades and mappings, with expected values worked
// out by hand from the rules of the scale.
#include <QtTest>

#include <cmath>

#include "axistesthelpers.h"
#include "tbnnumeric.h"

// The value of a column of the current data row.
template <typename T>
static T fetchValue(const char *name)
{
    return *static_cast<T *>(QTest::qData(name, qMetaTypeId<T>()));
}

namespace {

KvOptionAxis record(const QString &min, const QString &max)
{
    return axisRecord(min, max);
}

// An axis laid out from (50, 200) to (550, 200) unless told otherwise.
struct Laid : LaidAxis<>
{
    explicit Laid(const KvOptionAxis &r, KvPoint a = KvPoint(50, 200), KvPoint b = KvPoint(550, 200))
        : LaidAxis<>(r, a, b)
    {
    }
};

bool close(double a, double b, double tol = 1e-9)
{
    return std::fabs(a - b) <= tol;
}

} // namespace

class TestAxisScale : public QObject
{
    Q_OBJECT
private slots:
    void computeRange_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("autoMin");
        QTest::addColumn<bool>("autoMax");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<bool>("allowBreak");
        QTest::addColumn<double>("rangeMin");
        QTest::addColumn<double>("rangeMax");
        QTest::addColumn<double>("gridMin");
        QTest::addColumn<double>("gridMax");
        QTest::addColumn<double>("enteredMax");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");

        // equal ends: max = (3 + 1) * 1.1; the range is pulled to 0; hint 0.55 -> step 1
        QTest::newRow("equal ends") << "3" << "3" << false << false << false << false << 0.0 << 4.4 << 0.0
                                    << 4.4 << 4.4 << false << "1" << "0.2";
        // reversed limits: max = 8, then (8 + 1) * 1.1
        QTest::newRow("reversed limits") << "8" << "2" << false << false << false << false << 0.0 << 9.9 << 0.0
                                         << 9.9 << 9.9 << false << "2" << "0.5";
        // automatic 0..10: hint 1.25 -> 2 and 0.5, then 10 + 10/16 for the arrow
        QTest::newRow("arrow room away from zero")
                << "0" << "10" << true << true << true << true << 0.0 << 10.625 << 0.0 << 10.0 << 10.0 << false
                << "2" << "0.5";
        // -10..10 entered, both ends widened by 20/16
        QTest::newRow("arrow room both ends") << "-10" << "10" << false << false << true << true << -11.25
                                              << 11.25 << -10.0 << 10.0 << 10.0 << false << "5" << "1";
        // 50..60 automatic minimum: 50/60 > 0.4 breaks; hint 1.25 -> 2, 0.5
        QTest::newRow("auto min breaks") << "50" << "60" << true << false << false << true << 50.0 << 60.0
                                         << 50.0 << 60.0 << 60.0 << true << "2" << "0.5";
        // 20..60 automatic minimum: 20/60 < 0.4, not broken, pulled to 0; hint 7.5 -> 10, 2
        QTest::newRow("auto min pulled to zero") << "20" << "60" << true << false << false << true << 0.0 << 60.0
                                                 << 0.0 << 60.0 << 60.0 << false << "10" << "2";
        // 20..60 typed minimum: breaks
        QTest::newRow("typed min breaks") << "20" << "60" << false << false << false << true << 20.0 << 60.0
                                          << 20.0 << 60.0 << 60.0 << true << "10" << "2";
        // negative side: -60..-50 with an automatic maximum, -50/-60 > 0.4
        QTest::newRow("negative breaks") << "-60" << "-50" << false << true << false << true << -60.0 << -50.0
                                         << -60.0 << -50.0 << -50.0 << true << "2" << "0.5";
        // automatic ends rounded out to the minor step: -7.3..9.1, hint 2.05 -> 5, 1
        QTest::newRow("rounded to minor") << "-7.3" << "9.1" << true << true << false << true << -8.0 << 10.0
                                          << -8.0 << 10.0 << 9.1 << false << "5" << "1";
        // typed -0.2..1.4: hint 1.6 / 8 = 0.2 in decimals (its double lies just below),
        // so the step above it, as for -0.6..1.0
        QTest::newRow("decimal hint on a step") << "-0.2" << "1.4" << false << false << false << false << -0.2
                                                << 1.4 << -0.2 << 1.4 << 1.4 << false << "0.5" << "0.1";
        // automatic 0.7..1.5 breaks (0.7 / 1.5 > 0.4); hint 0.1 -> 0.2 and 0.05. 0.7 is 14
        // minor steps of 0.05 as typed, so the scale starts at 0.7, not a step below
        QTest::newRow("decimal end on a minor step") << "0.7" << "1.5" << true << true << false << true << 0.7
                                                     << 1.5 << 0.7 << 1.5 << 1.5 << true << "0.2" << "0.05";
        // 1.2..2.8: hint 0.2 -> 0.5 and 0.1; 1.2 is 12 tenths
        QTest::newRow("decimal end, tenths") << "1.2" << "2.8" << true << true << false << true << 1.2 << 2.8
                                             << 1.2 << 2.8 << 2.8 << true << "0.5" << "0.1";
        QTest::newRow("same hint, other ends") << "-0.6" << "1" << false << false << false << false << -0.6
                                               << 1.0 << -0.6 << 1.0 << 1.0 << false << "0.5" << "0.1";
    }
    void computeRange()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, autoMin);
        QFETCH(bool, autoMax);
        QFETCH(bool, expand);
        QFETCH(bool, allowBreak);
        KvOptionAxis r = record(min, max);
        r.AutoMin = autoMin;
        r.AutoMax = autoMax;
        r.ExpandScaleForArrows = expand;
        r.AllowBreakScale = allowBreak;
        Laid laid(r);
        const KvAxis5 &a = laid.axis;
        QVERIFY2(close(a.rangeMin, fetchValue<double>("rangeMin")), qPrintable(QString::number(a.rangeMin)));
        QVERIFY2(close(a.rangeMax, fetchValue<double>("rangeMax")), qPrintable(QString::number(a.rangeMax)));
        QVERIFY2(close(a.gridMin, fetchValue<double>("gridMin")), qPrintable(QString::number(a.gridMin)));
        QVERIFY2(close(a.gridMax, fetchValue<double>("gridMax")), qPrintable(QString::number(a.gridMax)));
        QVERIFY(close(a.enteredMax, fetchValue<double>("enteredMax")));
        QCOMPARE(a.broken, fetchValue<bool>("broken"));
        QCOMPARE(a.majorStepText, fetchValue<QString>("major"));
        QCOMPARE(a.minorStepText, fetchValue<QString>("minor"));
        QVERIFY(a.rangeMin < a.rangeMax);
        QVERIFY(a.gridMin <= a.gridMax);
    }

    void breakMovesTheScaleStart()
    {
        KvOptionAxis r = record("20", "60");
        r.ExpandScaleForArrows = false;
        r.sizeFactor = 2.0;
        Laid laid(r);
        // 6 break widths of 5 pixels, times the size factor
        QVERIFY(close(laid.axis.scaleStart.x, 50 + 60));
        QVERIFY(laid.axis.breakPoint == KvPoint(50, 200));

        KvOptionAxis n = record("-60", "-20");
        n.ExpandScaleForArrows = false;
        n.NotateEnd.clear();
        Laid neg(n);
        QVERIFY(neg.axis.broken);
        QVERIFY(neg.axis.breakPoint == KvPoint(550, 200));
        QVERIFY(close(neg.axis.scaleEnd.x, 550 - 30));
    }

    void steps_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("detect");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        // 2pi / 8 equals pi/4 exactly and is not above it: pi/3, minor two entries down
        QTest::newRow("two pi") << "0" << "2pi" << false << 0 << "pi/3" << "pi/6";
        QTest::newRow("degrees by cue") << "0" << "360" << true << 1 << "60" << "30";
        QTest::newRow("365 is no angle") << "0" << "365" << true << 2 << "50" << "10";
        QTest::newRow("360 without detection") << "0" << "360" << false << 2 << "50" << "10";
        // grave accent: degrees even without detection; hint 11.25 -> 30, minor 10
        QTest::newRow("grave accent") << "0" << "90`" << false << 1 << "30" << "10";
        // Past the last written step the angle and degree steps go on doubling: 200pi / 8 =
        // 25pi lies below 32pi (8pi, 16pi, 32pi), 10000 / 8 = 1250 degrees below 1440.
        QTest::newRow("angle beyond 4pi") << "0" << "200pi" << false << 0 << "32pi" << "8pi";
        QTest::newRow("degrees beyond 720") << "0" << "10000`" << false << 1 << "1440" << "360";
        // The 1-2-5 steps go on past 1e10 and below 1e-10, written out in full.
        // 3e12 / 8 = 3.75e11 -> 5e11, minor 1e11; 950000000000 .. 3e12 likewise.
        QTest::newRow("1e12") << "0" << "3000000000000" << false << 2 << "500000000000" << "100000000000";
        QTest::newRow("far 1e12") << "950000000000" << "3000000000000" << false << 2 << "500000000000"
                                  << "100000000000";
        // 8e20 / 8 = 1e20 is a step, not above itself: 2e20, minor 5e19
        QTest::newRow("1e20") << "0" << "800000000000000000000" << false << 2 << "200000000000000000000"
                              << "50000000000000000000";
        // 0.000087 / 8 = 0.000010875 -> 0.00002, minor 0.000005
        QTest::newRow("millionths") << "0" << "0.000087" << false << 2 << "0.00002" << "0.000005";
        // 8e-12 / 8 = 1e-12 -> 2e-12, minor 5e-13
        QTest::newRow("8e-12") << "0" << "0.000000000008" << false << 2 << "0.000000000002" << "0.0000000000005";
    }
    void steps()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        KvOptionAxis r = record(min, max);
        r.DetectAngleCues = fetchValue<bool>("detect");
        r.ExpandScaleForArrows = false;
        Laid laid(r);
        QCOMPARE(laid.axis.stepKind, fetchValue<int>("kind"));
        QCOMPARE(laid.axis.majorStepText, fetchValue<QString>("major"));
        QCOMPARE(laid.axis.minorStepText, fetchValue<QString>("minor"));
        QVERIFY(!laid.axis.maxText.contains(QChar(0x60)));
    }

    void enteredSteps()
    {
        KvOptionAxis r = record("0", "10");
        r.AutoMajor = false;
        r.AutoMinor = false;
        r.Major = "3";
        r.Minor = "0";
        Laid laid(r);
        QCOMPARE(laid.axis.majorStepText, QString("3"));
        QCOMPARE(laid.axis.minorStepText, QString("3"));

        // A zero step never divides: the range stays as entered and nothing hangs.
        r.Major = "0";
        r.AutoMax = r.AutoMin = true;
        Laid zero(r);
        QCOMPARE(zero.axis.minorStepText, QString("0"));
        QVERIFY(close(zero.axis.gridMax, 10));
        QVERIFY(std::isfinite(zero.axis.rangeMax));
    }

    void logDecades()
    {
        KvOptionAxis r = record("0", "500");
        r.LogScale = true;
        r.ExpandScaleForArrows = false;
        Laid laid(r);
        const KvAxis5 &a = laid.axis;
        QVERIFY(!a.broken);
        QCOMPARE(a.posDecadeLast, 9);  // 10^2
        QCOMPARE(a.posDecadeFirst, 5); // 10^-2
        QCOMPARE(a.negDecadeFirst, -1);
        QVERIFY(close(a.logPosHigh, std::log10(500.0)));
        QVERIFY(close(a.logPosLow, -2));
        QVERIFY(close(a.valueToFraction(0), 0));
        QVERIFY(close(a.valueToFraction(500), 1));
        QVERIFY(close(a.valueToFraction(1), 2 / (std::log10(500.0) + 2)));

        // With arrows the top grows by half.
        r.ExpandScaleForArrows = true;
        Laid wide(r);
        QVERIFY(close(wide.axis.logPosHigh, std::log10(750.0)));
    }

    void logMixedSigns()
    {
        KvOptionAxis r = record("-100", "1000");
        r.LogScale = true;
        r.ExpandScaleForArrows = false;
        Laid laid(r);
        const KvAxis5 &a = laid.axis;
        // P = 10 (1000), Q = 9 (100); Q - 3 <= P - 3 gives min(Q - 1, P - 3) = 7 (1)
        QCOMPARE(a.posDecadeLast, 10);
        QCOMPARE(a.negDecadeLast, 9);
        QCOMPARE(a.posDecadeFirst, 7);
        QCOMPARE(a.negDecadeFirst, 7);
        // negatives take log 1..100 (2 units), positives log 1..1000 (3): zero at 2/5
        QVERIFY(close(a.valueToFraction(0), 0.4));
        QVERIFY(close(a.valueToFraction(-100), 0));
        QVERIFY(close(a.valueToFraction(-10), 0.2));
        QVERIFY(close(a.valueToFraction(10), 0.6));
        QVERIFY(close(a.valueToFraction(1000), 1));
        // the inverse through the screen
        for (double v : { -50.0, -2.0, 3.0, 700.0 }) {
            const KvPoint p = a.valueToPoint(v);
            QVERIFY2(close(a.pointToValue(p.toPointF()), v, 1e-9 * std::fabs(v)), qPrintable(QString::number(v)));
        }
        QCOMPARE(a.pointToValue(QPointF(a.startPoint.x - 5, 200)), -1.0);
    }

    void mapping()
    {
        KvOptionAxis r = record("0", "10");
        r.ExpandScaleForArrows = false;
        Laid laid(r);
        const KvAxis5 &a = laid.axis;
        QVERIFY(close(a.rangeMax, 10));
        const double span = a.scaleEnd.x - a.scaleStart.x;
        QVERIFY(span > 300);
        QVERIFY(close(a.valueToPoint(5).x, a.scaleStart.x + span / 2));
        QVERIFY(close(a.valueToPoint(5).y, 200));
        // Beyond either end a value goes on along the line as far as it says, never to
        // the segment's ends, where the arrow and the name stand; a far one stops 1000
        // scale lengths out.
        QVERIFY(close(a.valueToPoint(10.1).x, a.scaleEnd.x + span * 0.01));
        QVERIFY(close(a.valueToPoint(12).x, a.scaleEnd.x + span * 0.2));
        QVERIFY(close(a.valueToPoint(-3).x, a.scaleStart.x - span * 0.3));
        QVERIFY(close(a.valueToPoint(1e300).x, a.scaleStart.x + span * 1001, 1e-6));
        QVERIFY(close(a.valueToPoint(-1e300).x, a.scaleStart.x - span * 1000, 1e-6));
        QVERIFY(close(a.valueToPoint(12).y, 200));
        QVERIFY(a.valueToPoint(std::nan("")) == KvPoint(Tbn_MISSING_VALUE, Tbn_MISSING_VALUE));
        QCOMPARE(a.valueToFraction(std::nan("")), Tbn_MISSING_VALUE);
        QCOMPARE(a.valueToFraction(-3), 0.0);
        QCOMPARE(a.valueToFraction(30), 1.0);
        QVERIFY(close(a.pointToValue(a.valueToPoint(7.25).toPointF()), 7.25));
    }

    void brokenAxisIsCrossedAtItsSegmentEnd_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("above zero") << "5" << "10" << true;
        QTest::newRow("below zero") << "-10" << "-5" << false;
    }
    void brokenAxisIsCrossedAtItsSegmentEnd()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, atStart);
        KvOptionAxis r = record(min, max);
        r.AutoMin = r.AutoMax = false;
        r.AllowBreakScale = true;
        Laid laid(r);
        const KvAxis5 &a = laid.axis;
        QVERIFY(a.broken);
        // The other axis stands at the break, while the value 0 itself lies off the
        // scale beyond the break, on the line, as far out as the scale's own scale says.
        QVERIFY(a.crossingPoint() == (atStart ? a.startPoint : a.endPoint));
        const double perUnit = (a.scaleEnd.x - a.scaleStart.x) / (a.rangeMax - a.rangeMin);
        QVERIFY(close(a.valueToPoint(0).x, a.scaleStart.x - a.rangeMin * perUnit, 1e-6));
        QVERIFY(atStart ? a.valueToPoint(0).x < a.startPoint.x : a.valueToPoint(0).x > a.endPoint.x);
    }

    void reversedSwapsTheEnds()
    {
        KvOptionAxis r = record("0", "10");
        r.ExpandScaleForArrows = false;
        r.reversed = true;
        Laid laid(r);
        QVERIFY(laid.axis.startPoint == KvPoint(550, 200));
        QVERIFY(laid.axis.valueToPoint(0).x > laid.axis.valueToPoint(10).x);
    }

    void placement_data()
    {
        QTest::addColumn<KvPoint>("end");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<bool>("flipped");
        QTest::newRow("rightwards") << KvPoint(300, 100) << false << 33 << 36 << 34 << false;
        QTest::newRow("leftwards") << KvPoint(-100, 100) << false << 34 << 36 << 33 << true;
        QTest::newRow("downwards") << KvPoint(100, 300) << true << 66 << 36 << 34 << false;
        QTest::newRow("upwards") << KvPoint(100, -100) << true << 34 << 36 << 66 << true;
    }
    void placement()
    {
        KvOptionAxis r = record("0", "10");
        r.AxisType = 0;
        QFETCH(KvPoint, end);
        Laid laid(r, KvPoint(100, 100), end);
        const KvOptionAxis &o = laid.axis.options;
        QCOMPARE(o.placementVertical, fetchValue<bool>("vertical"));
        QCOMPARE(o.placementSideA, !o.placementVertical);
        QCOMPARE(o.alignmentA, fetchValue<int>("a"));
        QCOMPARE(o.alignmentB, fetchValue<int>("b"));
        QCOMPARE(o.alignmentC, fetchValue<int>("c"));
        QCOMPARE(o.placementFlipped, fetchValue<bool>("flipped"));
    }

    void unparsableBoundsStayBounded()
    {
        KvOptionAxis r = record("0", "abc");
        Laid laid(r);
        QCOMPARE(laid.axis.enteredMax, Tbn_MISSING_VALUE);
        QVERIFY(laid.axis.rangeMin < laid.axis.rangeMax);
    }

    void fixedScale()
    {
        KvOptionAxis r = record("-10", "10");
        r.ExpandScaleForArrows = false;
        Laid laid(r);
        KvAxis5 &a = laid.axis;
        const double q = a.lengthPerUnit(&laid.painter);
        QVERIFY(q > 0);
        // ask for twice the length per unit: the range halves, the screen stays
        int sa = 7, sb = 7;
        a.applyFixedScale(&laid.painter, q * 2, false, sa, sb);
        QVERIFY(close(a.rangeMin, -5) && close(a.rangeMax, 5));
        QVERIFY(close(a.lengthPerUnit(&laid.painter), q * 2));
        QCOMPARE(sb, 0);

        // ask for half: the screen shrinks about its middle, zero moves with it
        Laid again(r);
        KvAxis5 &b = again.axis;
        const double q2 = b.lengthPerUnit(&again.painter);
        const double zeroBefore = b.valueToPoint(0).x;
        b.applyFixedScale(&again.painter, q2 / 2, false, sa, sb);
        QVERIFY(close(b.rangeMax, 10));
        QVERIFY(std::fabs(b.lengthPerUnit(&again.painter) - q2 / 2) < q2 * 0.01);
        // zero sits in the middle of the symmetric range and stays there
        QVERIFY(std::abs(sb) <= 1);
        QVERIFY(std::fabs(b.valueToPoint(0).x - zeroBefore) <= 1);
    }
};

QTEST_MAIN(TestAxisScale)
#include "tst_axisscale.moc"
