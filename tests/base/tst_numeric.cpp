/*
 * Checks that doubles beyond the range of an int, row or count end at the nearest limit, that NaN
 * becomes 0, and that the marker values stay distinct.
 */
#include <QtTest>
#include <cfloat>
#include "tbnnumeric.h"

class TestNumeric : public QObject
{
    Q_OBJECT
private slots:
    void truncToInt_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("positive fraction") << 2.9 << 2;
        QTest::newRow("negative fraction") << -2.9 << -2;
        QTest::newRow("nan") << std::nan("") << 0;
        QTest::newRow("huge") << 1e300 << INT_MAX;
        QTest::newRow("minus huge") << -1e300 << INT_MIN;
        QTest::newRow("plus infinity") << HUGE_VAL << INT_MAX;
        // The marker is far above INT_MAX, so after truncation it can't be told from any other
        // huge number.
        QTest::newRow("missing sentinel") << Tbn_MISSING_VALUE << INT_MAX;
    }
    void truncToInt()
    {
        QFETCH(double, in);
        QFETCH(int, out);
        QCOMPARE(tbnTruncToInt(in), out);
    }
    void clamps()
    {
        QCOMPARE(tbnClampRow(-5), 0);
        QCOMPARE(tbnClampRow(12345.0), 9999);
        QCOMPARE(tbnClampCount(1e9), 10000);
        QCOMPARE(tbnClampCount(std::nan("")), 0);
    }
    void sentinelsDistinct()
    {
        // QCOMPARE allows doubles about one part in 10^12, which is about 1 at this size; a plain
        // != also separates markers that are tenths apart.
        QVERIFY(Tbn_MISSING_VALUE != Tbn_NO_RESULT);
        QVERIFY(Tbn_ARG_OMITTED != Tbn_CALC_ERROR);
        QCOMPARE(Tbn_ARG_OMITTED, 1000000000001.4);
    }
};

QTEST_GUILESS_MAIN(TestNumeric)
#include "tst_numeric.moc"
