/*
 * Checks the random generator and the seconds clock. Both keep state between calls: tbnSrand sets
 * where the sequence of tbnRand starts, and tbnSetSecondsClock swaps the source that
 * tbnSecondsSinceMidnight reads. Qt Test runs the slots in the order they are declared, so the
 * unseeded test comes before the first tbnSrand call.
 */
#include <QtTest>
#include "tbnrand.h"

namespace {
int g_fakeSeconds = 0;
int fakeClock() { return g_fakeSeconds; }
}

class TestRand : public QObject
{
    Q_OBJECT
private slots:
    // Must run first: an unseeded generator behaves as if seeded with 1.
    void unseededStartsLikeSeedOne()
    {
        QCOMPARE(tbnRand(), 41);
        QCOMPARE(tbnRand(), 18467);
    }
    void firstValuesOfSeeds_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<QList<int>>("values");
        // The classic 15-bit sequence of the common C runtime.
        QTest::newRow("seed 1") << 1u << QList<int>{ 41, 18467, 6334, 26500, 19169 };
        QTest::newRow("seed 7") << 7u << QList<int>{ 61, 17422, 15215 };
        QTest::newRow("seed 1000") << 1000u << QList<int>{ 3304, 8221 };
    }
    void firstValuesOfSeeds()
    {
        QFETCH(uint, seed);
        QFETCH(QList<int>, values);
        tbnSrand(seed);
        for (int v : values)
            QCOMPARE(tbnRand(), v);
        // Seeding again restarts the same sequence.
        tbnSrand(seed);
        QCOMPARE(tbnRand(), values.first());
    }
    void staysInFifteenBits()
    {
        // The fixed seed repeats the same 200000 draws on every run, about six for each 15-bit
        // value, so reaching both ends never depends on luck.
        tbnSrand(12345);
        int lo = Tbn_RAND_MAX, hi = 0;
        for (int i = 0; i < 200000; ++i) {
            const int v = tbnRand();
            QVERIFY(v >= 0 && v <= Tbn_RAND_MAX);
            lo = qMin(lo, v);
            hi = qMax(hi, v);
        }
        QCOMPARE(lo, 0);
        QCOMPARE(hi, Tbn_RAND_MAX);
    }
    void clockCanBeReplaced()
    {
        const int real = tbnSecondsSinceMidnight();
        QVERIFY(real >= 0 && real < 86400);
        tbnSetSecondsClock(fakeClock);
        // Setting this after installing the clock works because fakeClock reads it at each call.
        g_fakeSeconds = 4321;
        QCOMPARE(tbnSecondsSinceMidnight(), 4321);
        tbnSetSecondsClock(nullptr);
        const int again = tbnSecondsSinceMidnight();
        QVERIFY(again >= 0 && again < 86400);
    }
};

QTEST_GUILESS_MAIN(TestRand)
#include "tst_rand.moc"
