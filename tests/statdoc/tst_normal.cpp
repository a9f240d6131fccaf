/*
 * Checks normalDistribution() and its one-value companions normalLowerTail(), normalUpperTail()
 * and normalDensity() against fixed reference numbers. tails() runs once per row of tails_data(),
 * while the other slots probe the points where the result changes character: zero, the cut-off at
 * 1.28 and the limit just past 12.7. The slots share no state, so each can run alone.
 */
#include <QtTest>
#include <cmath>
#include "tbnnormal.h"

// Reference values of the standard normal distribution, computed independently as
// 0.5 * erfc(x / sqrt 2) and exp(-x^2 / 2) / sqrt(2 pi).
class TestNormal : public QObject
{
    Q_OBJECT
private slots:
    void tails_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("density");
        QTest::newRow("0") << 0.0 << 0.5 << 0.5 << 0.3989422804014327;
        QTest::newRow("1") << 1.0 << 0.8413447460685429 << 0.15865525393145707 << 0.24197072451914337;
        QTest::newRow("1.96") << 1.96 << 0.9750021048517795 << 0.024997895148220435 << 0.058440944333451476;
        QTest::newRow("-1.96") << -1.96 << 0.024997895148220435 << 0.9750021048517795 << 0.058440944333451476;
        QTest::newRow("-0.5") << -0.5 << 0.3085375387259869 << 0.6914624612740131 << 0.3520653267642995;
        QTest::newRow("1.28") << 1.28 << 0.8997274320455579 << 0.10027256795444212 << 0.17584743029766237;
        QTest::newRow("1.2800001") << 1.2800001 << 0.8997274496302998 << 0.10027255036970019 << 0.17584740778919183;
        QTest::newRow("2.5") << 2.5 << 0.9937903346742238 << 0.006209665325776139 << 0.01752830049356854;
        QTest::newRow("3.7") << 3.7 << 0.9998922002665226 << 0.00010779973347738823 << 0.00042478027055075143;
        QTest::newRow("-4.2") << -4.2 << 1.3345749015906346e-05 << 0.9999866542509841 << 5.8943067756539855e-05;
        QTest::newRow("6") << 6.0 << 0.9999999990134123 << 9.865876450377012e-10 << 6.075882849823286e-09;
    }
    void tails()
    {
        QFETCH(double, x);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, density);
        const TbnNormalTails t = normalDistribution(x);
        // The absolute bound suits values near 1 but not the far rows: for x = 6 the upper tail is
        // 9.87e-10, so even a result of 0 would be within 1e-9. The relative check further down
        // covers that.
        QVERIFY2(std::fabs(t.lower - lower) < 1e-9, qPrintable(QString::number(t.lower, 'g', 17)));
        QVERIFY2(std::fabs(t.upper - upper) < 1e-9, qPrintable(QString::number(t.upper, 'g', 17)));
        QVERIFY(std::fabs(t.density - density) < 1e-9);
        // Small tails also hold their relative accuracy.
        const double small = qMin(lower, upper);
        const double got = qMin(t.lower, t.upper);
        QVERIFY2(std::fabs(got - small) <= 1e-6 * small, qPrintable(QString::number(got, 'g', 17)));
        QCOMPARE(normalLowerTail(x), t.lower);
        QCOMPARE(normalUpperTail(x), t.upper);
        QCOMPARE(normalDensity(x), t.density);
        // QCOMPARE on doubles allows about one part in 1e12. At x = -4.2 the lower tail is 1.33e-5
        // and rounding in 1.0 - upper can reach 4e-12 of it, so a lower tail computed separately
        // might not match.
        QCOMPARE(t.lower, 1.0 - t.upper);
    }
    void zeroUsesTheDensityConstant()
    {
        const TbnNormalTails t = normalDistribution(0.0);
        // The twelve-digit constant differs from the reference 0.3989422804014 by 4e-11 of its
        // value, more than QCOMPARE allows, so a density evaluated in full at zero fails here
        // although it passes tails().
        QCOMPARE(t.density, 0.398942280385);
        QCOMPARE(t.upper, 0.5);
        QCOMPARE(t.lower, 0.5);
    }
    // 1.28 still takes the central formula, anything above it the tail formula; the
    // two give slightly different values, pinned to their published digits.
    void cutOffBetweenFormulas()
    {
        // The pinned 0.1002725679518 is 2.6e-12 away from the exact 0.1002725679544, five times
        // the bound, so replacing the approximation with an exact one breaks this slot.
        QVERIFY(std::fabs(normalUpperTail(1.28) - 0.1002725679518) < 5e-13);
        QVERIFY(std::fabs(normalUpperTail(1.2800001) - 0.1002725503657) < 5e-13);
        QVERIFY(std::fabs(normalLowerTail(1.0) - 0.8413447460717) < 5e-13);
    }
    void farTails()
    {
        const TbnNormalTails at = normalDistribution(12.7);
        QVERIFY(at.upper > 0.0);
        // The bound is relative, since 1e-9 as in tails() would accept 0 for a value near 3e-37.
        QVERIFY(std::fabs(at.upper - 2.9564853648521156e-37) < 1e-3 * 2.9564853648521156e-37);
        QVERIFY(at.density > 0.0);
        const TbnNormalTails beyond = normalDistribution(12.71);
        QCOMPARE(beyond.upper, 0.0);
        QCOMPARE(beyond.lower, 1.0);
        QCOMPARE(beyond.density, 0.0);
        const TbnNormalTails below = normalDistribution(-12.71);
        QCOMPARE(below.upper, 1.0);
        QCOMPARE(below.lower, 0.0);
        QCOMPARE(below.density, 0.0);
        QCOMPARE(normalDistribution(1e300).upper, 0.0);
        QCOMPARE(normalDistribution(-HUGE_VAL).lower, 0.0);
    }
    void symmetry()
    {
        // 151 points from -13 to 12.95, so both ends lie past the 12.7 limit and the cut-off
        // values are mirrored too.
        for (double x = -13.0; x <= 13.0; x += 0.173) {
            const TbnNormalTails p = normalDistribution(x);
            const TbnNormalTails m = normalDistribution(-x);
            QVERIFY(std::fabs(p.lower - m.upper) < 1e-15);
            QCOMPARE(p.density, m.density);
        }
    }
};

QTEST_GUILESS_MAIN(TestNormal)
#include "tst_normal.moc"
