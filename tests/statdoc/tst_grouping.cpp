#include <QtTest>

#include <cmath>

#include "tabuloncolumn3.h"
#include "tabulontwocolumndata.h"
#include "tbnnicestep.h"
#include "tbnrand.h"

namespace {

void fill(TabulonColumn3 &column, const QVector<double> &values)
{
    for (int r = 0; r < values.size(); ++r)
        column.setText(r, QString::number(values.at(r), 'f', 10));
}

// "lower-upper:frequency" of each class, for readable comparisons.
QStringList classes(const QList<TabulonCell> &list)
{
    QStringList out;
    for (const TabulonCell &c : list)
        out << c.text + QLatin1Char(':') + QString::number(c.frequency);
    return out;
}

} // namespace

class TestGrouping : public QObject
{
    Q_OBJECT
private slots:
    void niceSteps_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("step");
        QTest::newRow("0..10 in 4") << 0.0 << 10.0 << 4 << 5.0;
        QTest::newRow("0..0.03 in 10") << 0.0 << 0.03 << 10 << 0.005;
        QTest::newRow("0..0.007 in 2") << 0.0 << 0.007 << 2 << 0.005;
        QTest::newRow("empty range") << 5.0 << 5.0 << 3 << 1.0;
        QTest::newRow("reversed range") << 10.0 << 0.0 << 4 << 1.0;
        QTest::newRow("exact step") << 0.0 << 20.0 << 10 << 2.0;
        // The 1-2-5 steps go on past 0.0001 and 1e7 over every power of ten: a range of
        // 1.3e9 in ten or so parts gets a step of 2e8, not one class for everything.
        QTest::newRow("1e9 in 10") << 0.0 << 1e9 << 10 << 1e8;
        QTest::newRow("populations in 12") << 127000000.0 << 1412000000.0 << 12 << 2e8; // 1.07e8
        QTest::newRow("1.2e12..3e12 in 12") << 1.2e12 << 3e12 << 12 << 2e11;             // 1.5e11
        QTest::newRow("1e300 in 10") << 0.0 << 1e300 << 10 << 1e299;
        QTest::newRow("3e300 in 10") << 0.0 << 3e300 << 10 << 5e299;
        QTest::newRow("millionths in 12") << 0.000012 << 0.000087 << 12 << 0.00001;     // 6.25e-6
        QTest::newRow("1e-9 in 10") << 0.0 << 1e-9 << 10 << 1e-10;
        QTest::newRow("1e-300 in 4") << 0.0 << 1e-300 << 4 << 5e-301;
        // Beyond the largest step a double holds (5e307): that step, one class for all.
        QTest::newRow("no parts") << 0.0 << 1.0 << 0 << 5e307;
        QTest::newRow("widest range") << -1e308 << 1e308 << 2 << 5e307;
        // Ranges typed in decimals whose quotient is exactly a step: that step, although
        // the difference of their doubles divided lies just above it (1.8 - 0.6 is
        // 1.2000000000000002 in binary).
        QTest::newRow("0.6..1.8 in 12") << 0.6 << 1.8 << 12 << 0.1;
        QTest::newRow("0.6..1.8 in 6") << 0.6 << 1.8 << 6 << 0.2;
        QTest::newRow("0.2..0.8 in 6") << 0.2 << 0.8 << 6 << 0.1;
        QTest::newRow("0.3..0.4 in 10") << 0.3 << 0.4 << 10 << 0.01;
        QTest::newRow("0.7..0.8 in 5") << 0.7 << 0.8 << 5 << 0.02;
        QTest::newRow("0.6..0.8 in 4") << 0.6 << 0.8 << 4 << 0.05;
        QTest::newRow("0.3..2.7 in 12") << 0.3 << 2.7 << 12 << 0.2;
        QTest::newRow("-1.1..0.1 in 12") << -1.1 << 0.1 << 12 << 0.1;
        QTest::newRow("1000000.1..1000000.3 in 2") << 1000000.1 << 1000000.3 << 2 << 0.1;
        QTest::newRow("1000000..1000000.4 in 4") << 1000000.0 << 1000000.4 << 4 << 0.1;
        // Ends that are no short decimals: the quotient as the table of statistics shows
        // the range, 0.6 / 6.
        QTest::newRow("1/3..1/3 + 0.6 in 6") << 1.0 / 3 << 1.0 / 3 + 0.6 << 6 << 0.1;
        // Just beside a step in decimals: the next step up, or the step itself.
        QTest::newRow("0.6..1.81 in 12") << 0.6 << 1.81 << 12 << 0.2;
        QTest::newRow("0.6..1.79 in 12") << 0.6 << 1.79 << 12 << 0.1;
    }

    void niceSteps()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, n);
        QFETCH(double, step);
        QCOMPARE(niceStep(a, b, n), step);
    }

    void groupByWidth()
    {
        TabulonColumn3 col;
        fill(col, {3, 12, 27});
        QList<TabulonCell> out;
        col.groupByWidth(10, out, true, 0);
        QCOMPARE(classes(out), (QStringList{"-5-5:1", "5-15:1", "15-25:0", "25-35:1"}));
        QCOMPARE(out.first().value, -5.0);
        QCOMPARE(out.first().upper, 5.0);
        QCOMPARE(out.first().row, -1);

        // A start at or below the minimum is taken; one above it is not.
        col.groupByWidth(10, out, false, 0);
        QCOMPARE(classes(out), (QStringList{"0-10:1", "10-20:1", "20-30:1"}));
        col.groupByWidth(10, out, false, 5);
        QCOMPARE(classes(out).first(), QStringLiteral("-5-5:1"));

        // Frequencies weigh, masked values stay out, a highlighted value marks its class.
        col.setFrequency(1, 4);
        col.setText(3, QStringLiteral("14"));
        col.setKind(3, TbnCellHighlighted);
        col.setText(4, QStringLiteral("26"));
        col.setKind(4, TbnCellMasked);
        col.groupByWidth(10, out, true, 0);
        QCOMPARE(classes(out), (QStringList{"-5-5:1", "5-15:5", "15-25:0", "25-35:1"}));
        QCOMPARE(out.at(1).kind & TbnCellKindMask, int(TbnCellHighlighted));
        QCOMPARE(out.at(0).kind & TbnCellKindMask, int(TbnCellNormal));

        col.groupByWidth(0, out, true, 0);
        QVERIFY(out.isEmpty());
        col.groupByWidth(-3, out, true, 0);
        QVERIFY(out.isEmpty());
    }

    void firstClassHoldsTheMinimum_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("expected");
        // Classes centred on multiples of the width; the first is the one the smallest
        // value falls into, also when it lies in the upper half of a width.
        QTest::newRow("4 with width 5") << QVector<double>{ 4, 4, 5, 7, 8, 14 } << 5.0
                                        << QStringList{ "2.5-7.5:4", "7.5-12.5:1", "12.5-17.5:1" };
        QTest::newRow("7 with width 10") << QVector<double>{ 7, 12, 31 } << 10.0
                                         << QStringList{ "5-15:2", "15-25:0", "25-35:1" };
        // On the edge between two classes a value belongs to the upper one.
        QTest::newRow("2.5 with width 5") << QVector<double>{ 2.5, 6 } << 5.0 << QStringList{ "2.5-7.5:2" };
        QTest::newRow("3 with width 2") << QVector<double>{ 3, 4, 6 } << 2.0 << QStringList{ "3-5:2", "5-7:1" };
        QTest::newRow("-4 with width 5") << QVector<double>{ -4, 1 } << 5.0
                                         << QStringList{ "-7.5--2.5:1", "-2.5-2.5:1" };
        QTest::newRow("0.8 with width 0.5") << QVector<double>{ 0.8, 1.3 } << 0.5
                                            << QStringList{ "0.75-1.25:1", "1.25-1.75:1" };
    }

    void firstClassHoldsTheMinimum()
    {
        QFETCH(QVector<double>, values);
        QFETCH(double, width);
        QFETCH(QStringList, expected);
        TabulonColumn3 col;
        fill(col, values);
        QList<TabulonCell> out;
        col.groupByWidth(width, out, true, 0);
        QCOMPARE(classes(out), expected);

        // Masking the smallest value starts the classes from the next one.
        col.setKind(0, TbnCellMasked);
        col.invalidateStatistics();
        col.groupByWidth(width, out, true, 0);
        QVERIFY(!out.isEmpty());
        QVERIFY2(out.first().frequency > 0, qPrintable(classes(out).join(QLatin1Char(' '))));
    }

    void valuesOnDecimalBounds_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<double>("start");
        QTest::addColumn<QStringList>("expected");
        // A value equal to a class's lower bound is counted in that class, whatever
        // the width and the start; the largest value on the last bound stays in the
        // last class.
        QTest::newRow("0.1 from 0") << QVector<double>{ 0.3, 0.3, 0.5, 0.6 } << 0.1 << false << 0.0
                                    << QStringList{ "0-0.1:0", "0.1-0.2:0", "0.2-0.3:0", "0.3-0.4:2",
                                                    "0.4-0.5:0", "0.5-0.6:2" };
        // Automatic start: centred on multiples of 0.02, the first class opens at 0.25.
        QTest::newRow("0.02 automatic")
            << QVector<double>{ 0.25, 0.35, 0.45 } << 0.02 << true << 0.0
            << QStringList{ "0.25-0.27:1", "0.27-0.29:0", "0.29-0.31:0", "0.31-0.33:0", "0.33-0.35:0",
                            "0.35-0.37:1", "0.37-0.39:0", "0.39-0.41:0", "0.41-0.43:0", "0.43-0.45:1" };
        QTest::newRow("0.05 from 0.1")
            << QVector<double>{ 0.15, 0.2, 0.35, 0.35, 0.55, 0.62 } << 0.05 << false << 0.1
            << QStringList{ "0.1-0.15:0", "0.15-0.2:1", "0.2-0.25:1", "0.25-0.3:0", "0.3-0.35:0", "0.35-0.4:2",
                            "0.4-0.45:0", "0.45-0.5:0", "0.5-0.55:0", "0.55-0.6:1", "0.6-0.65:1" };
        // Automatic start: centred on multiples of 0.05, bounds at 0.075, 0.125, ...
        QTest::newRow("0.05 automatic") << QVector<double>{ 0.075, 0.125, 0.175, 0.2 } << 0.05 << true << 0.0
                                        << QStringList{ "0.075-0.125:1", "0.125-0.175:1", "0.175-0.225:2" };
        // The bound between the negative classes and the positive ones is 0 itself.
        QTest::newRow("0.1 from -0.2") << QVector<double>{ -0.2, -0.1, 0, 0.05, 0.1 } << 0.1 << false << -0.2
                                       << QStringList{ "-0.2--0.1:1", "-0.1-0:1", "0-0.1:3" };
        QTest::newRow("2.5 from -0.86") << QVector<double>{ -0.86, 1.64, 4.14, 5 } << 2.5 << false << -0.86
                                        << QStringList{ "-0.86-1.64:1", "1.64-4.14:1", "4.14-6.64:2" };
    }

    void valuesOnDecimalBounds()
    {
        QFETCH(QVector<double>, values);
        QFETCH(double, width);
        QFETCH(bool, automatic);
        QFETCH(double, start);
        QFETCH(QStringList, expected);
        TabulonColumn3 col;
        fill(col, values);
        QList<TabulonCell> out;
        col.groupByWidth(width, out, automatic, start);
        QCOMPARE(classes(out), expected);
        double total = 0;
        for (const TabulonCell &c : qAsConst(out)) {
            // The bounds are the numbers the class's text shows.
            TabulonValue shown;
            shown.parseText(c.text);
            QCOMPARE(c.value, shown.value);
            QCOMPARE(c.upper, shown.upper);
            total += c.frequency;
        }
        QCOMPARE(total, double(values.size()));
    }

    void groupByWidthStopsAtTenThousandClasses()
    {
        TabulonColumn3 col;
        fill(col, {0, 1e6});
        QList<TabulonCell> out;
        col.groupByWidth(1, out, true, 0);
        QCOMPARE(out.size(), 10000);
        QCOMPARE(out.last().frequency, 1.0); // the value above them all lands in the last
    }

    void groupIntoClasses_data()
    {
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        // d = 100 / 4 = 25: width 50, lower = 0·50 - 25
        QTest::newRow("0, 50, 100 in 5") << QVector<double>{0, 50, 100} << 5
                                         << QStringList{"-25-25:1", "25-75:1", "75-125:1"};
        // d = 1: width 1, lower = floor(1.5) - 0.5; a class starting at the maximum is made
        QTest::newRow("1, 2, 3 in 3") << QVector<double>{1, 2, 3} << 3
                                      << QStringList{"0.5-1.5:1", "1.5-2.5:1", "2.5-3.5:1"};
        // lower -0.5 with a positive minimum starts at 0
        QTest::newRow("start at 0") << QVector<double>{0.2, 0.9} << 2 << QStringList{"0-1:2"};
        QTest::newRow("no classes") << QVector<double>{1, 2} << 0 << QStringList{};
        // one class asked for: d = 1
        QTest::newRow("one class") << QVector<double>{4, 5} << 1 << QStringList{"3.5-4.5:1", "4.5-5.5:1"};
        // d = 0.4 / 4: width 0.1, classes centred on multiples of 0.1; each value lies on
        // the lower bound of its class, the first included.
        QTest::newRow("values on bounds") << QVector<double>{0.15, 0.35, 0.55} << 5
                                          << QStringList{"0.15-0.25:1", "0.25-0.35:0", "0.35-0.45:1",
                                                         "0.45-0.55:0", "0.55-0.65:1"};
        // Range 1.8 - 0.6 = 1.2 over 13 - 1: width 0.1 itself, not the step above it, so
        // thirteen classes centred on 0.6 .. 1.8.
        QTest::newRow("0.6..1.8 in 13")
            << QVector<double>{0.6, 1.0, 1.25, 1.8} << 13
            << QStringList{"0.55-0.65:1", "0.65-0.75:0", "0.75-0.85:0", "0.85-0.95:0", "0.95-1.05:1",
                           "1.05-1.15:0", "1.15-1.25:0", "1.25-1.35:1", "1.35-1.45:0", "1.45-1.55:0",
                           "1.55-1.65:0", "1.65-1.75:0", "1.75-1.85:1"};
        // Range 0.6 over 7 - 1: width 0.1; 0.35 opens its class.
        // Ten country populations in 8: 1285000000 / 7 = 183571428.6, width 2e8; the
        // classes are centred on multiples of it, the first holding the smallest value.
        QTest::newRow("populations in 8")
            << QVector<double>{1412000000, 1408000000, 333000000, 275000000, 231000000, 215000000, 218000000,
                               170000000, 144000000, 127000000}
            << 8
            << QStringList{"100000000-300000000:7", "300000000-500000000:1", "500000000-700000000:0",
                           "700000000-900000000:0", "900000000-1100000000:0", "1100000000-1300000000:0",
                           "1300000000-1500000000:2"};
        // Millionths in 4: 0.000075 / 3 = 0.000025, width 0.00005; the lower bound of the
        // centred grid (-0.000025) is below zero for positive data, so the classes start at 0.
        QTest::newRow("millionths in 4") << QVector<double>{0.000012, 0.000025, 0.000087} << 4
                                         << QStringList{"0-0.00005:2", "0.00005-0.0001:1"};
        QTest::newRow("0.2..0.8 in 7") << QVector<double>{0.2, 0.35, 0.8} << 7
                                       << QStringList{"0.15-0.25:1", "0.25-0.35:0", "0.35-0.45:1",
                                                      "0.45-0.55:0", "0.55-0.65:0", "0.65-0.75:0",
                                                      "0.75-0.85:1"};
    }

    void groupIntoClasses()
    {
        QFETCH(QVector<double>, values);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        TabulonColumn3 col;
        fill(col, values);
        QList<TabulonCell> out;
        col.groupIntoClasses(count, out);
        QCOMPARE(classes(out), expected);
    }

    void frequencyTableByClasses()
    {
        TabulonColumn3 col;
        fill(col, {5, 15, 12, 25});
        QList<TabulonCell> given;
        for (double lower : {0.0, 10.0}) {
            TabulonCell c;
            c.value = lower;
            c.upper = lower + 10;
            c.rebuildText();
            c.frequency = 7; // not carried over
            given << c;
        }
        QList<TabulonCell> out;
        col.frequencyTableByClasses(given, out);
        // 25 lies outside every class: an "Other" class takes it
        QCOMPARE(classes(out), (QStringList{"0-10:1", "10-20:2", "Other:1"}));
        QCOMPARE(out.last().value, Tbn_MISSING_VALUE);

        // Nothing outside: no "Other" class.
        col.setText(3, QStringLiteral("19"));
        col.frequencyTableByClasses(given, out);
        QCOMPARE(classes(out), (QStringList{"0-10:1", "10-20:3"}));

        // A class without bounds is the catch-all; emptied when it gets nothing.
        TabulonCell open;
        open.text = QStringLiteral("else");
        given << open;
        col.frequencyTableByClasses(given, out);
        QCOMPARE(classes(out), (QStringList{"0-10:1", "10-20:3", ":0"}));
        col.setText(3, QStringLiteral("50"));
        col.frequencyTableByClasses(given, out);
        QCOMPARE(classes(out), (QStringList{"0-10:1", "10-20:2", "else:1"}));
    }

    void cumulativeFrequencies()
    {
        TabulonColumn3 col;
        fill(col, {3, 1, 3, 2, 1, 3});
        QList<TabulonCell> out;
        col.cumulativeFrequencies(0, out);
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0).value, 1.0);
        QCOMPARE(out.at(0).frequency, 2.0);
        QCOMPARE(out.at(1).frequency, 3.0);
        QCOMPARE(out.at(2).value, 3.0);
        QCOMPARE(out.at(2).frequency, 6.0);
    }

    // ---- Time series ------------------------------------------------------------------------

    void timeSeriesWithoutNoise_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("expected"); // trend rounded to the range's grid
        // linear 10 + 2x over 8 rows: range 14, one decimal
        QTest::newRow("linear") << 0 << QVector<double>{10, 12, 14, 16, 18, 20, 22, 24};
        // 1 + 0.5x + 0.25x²: range 1.75 + ... = 15.75 over 8 rows
        QTest::newRow("quadratic") << 1 << QVector<double>{1, 1.8, 3, 4.8, 7, 9.8, 13, 16.8};
        // 10·x^0.5: range 26.46 -> one decimal
        QTest::newRow("power") << 2 << QVector<double>{0, 10, 14.1, 17.3, 20, 22.4, 24.5, 26.5};
        // 10 + 0.5 ln x: row 0 has no trend and stays out of the range (0.97: two decimals)
        QTest::newRow("logarithmic") << 4
            << QVector<double>{Tbn_MISSING_VALUE, 10, 10.35, 10.55, 10.69, 10.8, 10.9, 10.97};
        // 10 + 0.5 / x: range 0.43 keeps two decimals
        QTest::newRow("reciprocal") << 6
            << QVector<double>{Tbn_MISSING_VALUE, 10.5, 10.25, 10.17, 10.13, 10.1, 10.08, 10.07};
    }

    void timeSeriesWithoutNoise()
    {
        QFETCH(int, type);
        QFETCH(QVector<double>, expected);
        TabulonColumn3 col;
        const double base = 10;
        double p = 2, q = 0;
        if (type == 1) {
            col.generateTimeSeries(4, 1, 0.5, 0.25, type, 0, 0, 0, 8);
        } else {
            if (type != 0)
                p = 0.5;
            col.generateTimeSeries(4, base, p, q, type, 0, 0, 0, 8);
        }
        for (int r = 0; r < expected.size(); ++r) {
            const TabulonCell c = col.cellForRow(r);
            if (expected.at(r) == Tbn_MISSING_VALUE) {
                QCOMPARE(c.value, Tbn_MISSING_VALUE);
                QCOMPARE(c.frequency, 0.0);
            } else {
                QVERIFY2(std::fabs(c.value - expected.at(r)) < 1e-9,
                         qPrintable(QString::number(r) + QStringLiteral(": ") + QString::number(c.value, 'g', 17)));
                QCOMPARE(c.frequency, 1.0);
            }
        }
    }

    void seasonalOffsetsSumToZero()
    {
        tbnSrand(321);
        TabulonColumn3 col;
        // a flat trend of 100 with a range of 0 would give no offsets: use a slope
        col.generateTimeSeries(4, 100, 1, 0, 0, 0, 0.5, 0, 400);
        // offsets repeat every 4 rows and sum to 0 (each row is rounded to 0.1)
        double offsets[4] = {0, 0, 0, 0};
        for (int r = 0; r < 4; ++r)
            offsets[r] = col.valueForRow(r).value - (100 + r);
        double sum = 0;
        for (double o : offsets) {
            sum += o;
            QVERIFY(std::fabs(o) <= 399 * 2 * 0.5 + 0.05);
        }
        QVERIFY(std::fabs(sum) <= 0.2);
        QVERIFY(std::fabs(offsets[0]) > 0.1 || std::fabs(offsets[1]) > 0.1);
        for (int r = 4; r < 400; ++r)
            QVERIFY(std::fabs(col.valueForRow(r).value - (100 + r) - offsets[r % 4]) <= 0.1);
    }

    void noiseStaysWithinItsAmplitude()
    {
        tbnSrand(5);
        TabulonColumn3 col;
        // range 99, seasonal factor 0 raised to 0.4 for the noise: |noise| <= 99·0.4·0.5
        col.generateTimeSeries(1, 0, 1, 0, 0, 0.5, 0, 0, 100);
        double spread = 0;
        for (int r = 0; r < 100; ++r) {
            const double d = col.valueForRow(r).value - r;
            QVERIFY(std::fabs(d) <= 99 * 0.4 * 0.5 + 0.5);
            spread = std::max(spread, std::fabs(d));
        }
        QVERIFY(spread > 1);
    }

    void seasonLengthAndRowBounds_data()
    {
        QTest::addColumn<int>("season");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("filled");
        QTest::addColumn<bool>("missing");
        QTest::newRow("season 0") << 0 << 5 << 5 << true;
        QTest::newRow("season 10001") << 10001 << 5 << 5 << true;
        QTest::newRow("season 10000") << 10000 << 5 << 5 << false;
        QTest::newRow("season 1") << 1 << 5 << 5 << false;
        QTest::newRow("rows clamped") << 3 << 20000 << 10000 << false;
        QTest::newRow("no rows") << 3 << -4 << 0 << false;
    }

    void seasonLengthAndRowBounds()
    {
        QFETCH(int, season);
        QFETCH(int, rows);
        QFETCH(int, filled);
        QFETCH(bool, missing);
        TabulonColumn3 col;
        col.generateTimeSeries(season, 1, 1, 0, 0, 0.1, 0.1, 0, rows);
        QCOMPARE(col.rowCount(), filled);
        if (filled > 0) {
            QCOMPARE(col.valueForRow(filled - 1).value == Tbn_MISSING_VALUE, missing);
            QCOMPARE(col.valueForRow(filled - 1).frequency, missing ? 0.0 : 1.0);
        }
    }

    // ---- Seasonal adjustment ---------------------------------------------------------------

    void seasonaliseRefusesBadSeasons()
    {
        TabulonColumn3 cols[Tbn_COLUMN_COUNT];
        cols[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
        fill(cols[0], {1, 2, 3, 4});
        TabulonTwoColumnData two;
        two.setColumnArray(cols);
        TabulonColumn3 target;
        fill(target, {9, 9});
        for (int season : {0, -1, 10001}) {
            two.seasonalise(season, 0, &target);
            QCOMPARE(target.valueForRow(0).value, Tbn_MISSING_VALUE);
            QCOMPARE(target.valueForRow(1).frequency, 0.0);
            QCOMPARE(target.rowCount(), 2); // rows without cells stay without
        }
        fill(target, {9, 9});
        two.seasonalise(4, Tbn_ROW_NUMBER_COLUMN, &target); // not a lettered column
        QCOMPARE(target.valueForRow(0).value, Tbn_MISSING_VALUE);
    }
};

QTEST_GUILESS_MAIN(TestGrouping)
#include "tst_grouping.moc"
