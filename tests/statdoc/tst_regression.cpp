#include <QtTest>

#include "tabulondata3.h"
#include "tabulontwocolumndata.h"
#include "tbnrand.h"
#include "tbntestsupport.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The 27 columns of a page: A..Z and the row-number column.
struct Page
{
    TabulonColumn3 cols[Tbn_COLUMN_COUNT];
    TabulonTwoColumnData two;

    Page()
    {
        for (int i = 0; i < 26; ++i)
            cols[i].setLetterIndex(i);
        cols[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
        two.setColumnArray(cols);
    }

    // Types numbers into a column from row 0, the way the data table does.
    void fill(int column, const QVector<double> &values)
    {
        for (int r = 0; r < values.size(); ++r)
            cols[column].setText(r, QString::number(values.at(r), 'f', 15));
    }
};

constexpr int A = 0, B = 1, C = 2, D = 3;

// Makes the column right of column a frequency column holding the frequencies, and
// weighs column's values by them, as the data table leaves a column with its counts.
void weighBy(Page &page, int column, const QVector<double> &frequencies)
{
    TabulonColumn3 &counts = page.cols[column + 1];
    counts.setUserType(TbnColumnFrequency);
    for (int r = 0; r < frequencies.size(); ++r) {
        counts.setValueFromText(r, page.cols[column].cellForRow(r).text);
        counts.setFrequencyFromText(r, QString::number(frequencies.at(r), 'g', 17));
        page.cols[column].setFrequency(r, frequencies.at(r));
    }
}

// Digits of agreement with a certified value.
double digits(double actual, double expected)
{
    if (actual == expected)
        return 16;
    return -std::log10(std::fabs(actual - expected) / std::fabs(expected));
}

// Reads a NIST regression set ("y x" lines after the "#" lines) into columns x and y.
int readNist(Page &page, const QString &name, int xColumn, int yColumn)
{
    QFile f(TbnTest::dataPath(QStringLiteral("nist/") + name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    int row = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromLatin1(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2)
            return -1;
        page.cols[yColumn].setText(row, parts.at(0));
        page.cols[xColumn].setText(row, parts.at(1));
        ++row;
    }
    return row;
}

} // namespace

class TestRegression : public QObject
{
    Q_OBJECT
private slots:
    // Small fits worked by hand: exact data on each model, and one scattered line.
    void handWorkedFits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");

        // x̄ = 3, ȳ = 4, Sxy = 6, Sxx = 10, Syy = 6: b = 0.6, a = 2.2, r = 6/√60
        QTest::newRow("linear") << int(Tbn_REG_LINEAR) << QVector<double>{1, 2, 3, 4, 5}
                                << QVector<double>{2, 4, 5, 4, 5} << 2.2 << 0.6 << 6 / std::sqrt(60.0);
        QTest::newRow("quadratic y=2x²") << int(Tbn_REG_QUAD) << QVector<double>{1, 2, 3, 4, 5}
                                         << QVector<double>{2, 8, 18, 32, 50} << 0.0 << 0.0 << 2.0;
        QTest::newRow("quadratic 1-3x+0.5x²")
            << int(Tbn_REG_QUAD) << QVector<double>{-2, 0, 1, 4, 6}
            << QVector<double>{9, 1, -1.5, -3, 1} << 1.0 << -3.0 << 0.5;
        QVector<double> ex{0, 1, 2, 3, 4}, ey;
        for (double x : ex)
            ey << 1.5 * std::exp(0.693 * x);
        QTest::newRow("exponential y=1.5e^(0.693x)") << int(Tbn_REG_EXP) << ex << ey << 1.5 << 0.693 << 1.0;
        QTest::newRow("power y=2x³") << int(Tbn_REG_POWER) << QVector<double>{1, 2, 3, 4}
                                     << QVector<double>{2, 16, 54, 128} << 2.0 << 3.0 << 1.0;
        QVector<double> lx{1, 2, 4, 8}, ly;
        for (double x : lx)
            ly << 1 + 2 * std::log(x);
        QTest::newRow("logarithmic y=1+2ln x") << int(Tbn_REG_LN) << lx << ly << 1.0 << 2.0 << 1.0;
        QTest::newRow("reciprocal y=3+4/x") << int(Tbn_REG_RECIP) << QVector<double>{1, 2, 4, 5}
                                            << QVector<double>{7, 5, 4, 3.8} << 3.0 << 4.0 << 1.0;
        QTest::newRow("reciprocal falling r") << int(Tbn_REG_RECIP) << QVector<double>{-2, 1, 2}
                                              << QVector<double>{2, -1, 0} << 1.0 << -2.0 << -1.0;
        // Thirds of x: {1,2,3}, {4,5,6}, {7,8,9}; their y medians 3 and 9, x medians 2 and 8:
        // b = 6/6 = 1; residuals y - x = 1,1,2,0,1,2,0,1,1: a = 1. c stays 0.
        QTest::newRow("median-median") << int(Tbn_REG_MEDMED)
                                       << QVector<double>{5, 1, 9, 2, 8, 3, 7, 4, 6}
                                       << QVector<double>{6, 2, 10, 3, 9, 5, 7, 4, 8} << 1.0 << 1.0 << 0.0;
    }

    void handWorkedFits()
    {
        QFETCH(int, type);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        Page page;
        page.fill(A, x);
        page.fill(B, y);
        const TbnRegressionResult r = page.two.computeRegression(A, B, type);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.type, type);
        QCOMPARE(r.pairCount, double(x.size()));
        QVERIFY(!r.unpairedFrequency);
        QVERIFY2(std::fabs(r.a - a) < 1e-9, qPrintable(QString::number(r.a, 'g', 17)));
        QVERIFY2(std::fabs(r.b - b) < 1e-9, qPrintable(QString::number(r.b, 'g', 17)));
        QVERIFY2(std::fabs(r.c - c) < 1e-9, qPrintable(QString::number(r.c, 'g', 17)));
        QCOMPARE(page.two.result().a, r.a);
    }

    void linearCovarianceAndProducts()
    {
        Page page;
        page.fill(A, {1, 2, 3, 4, 5});
        page.fill(B, {2, 4, 5, 4, 5});
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_LINEAR);
        QVERIFY(std::fabs(r.covariance - 1.2) < 1e-12);       // Sxy / n
        QVERIFY(std::fabs(r.sumOfProducts - 66) < 1e-12);     // Σxy
    }

    // A line through values near the ends of the double range: the squares and products
    // pass it, the fit does not. y = 3 + 2x exactly (3 is lost beside 1e300, so only
    // the slope and r are checked there); the covariance 2 x 6.25e599 and the sum of
    // products 2 x 2.5e600 do not fit a double and are missing.
    void linearFitNearTheEndsOfTheRange_data()
    {
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<double>("covariance");
        QTest::addColumn<double>("sumOfProducts");
        QTest::newRow("1e300") << QVector<double>{ 1e300, -1e300, 5e299, -5e299 } << Tbn_MISSING_VALUE
                               << Tbn_MISSING_VALUE;
        // Squares near 1e-600 vanish; the covariance 2 x 6.25e-601 is also below a double.
        QTest::newRow("1e-300") << QVector<double>{ 1e-300, -1e-300, 5e-301, -5e-301 } << 0.0 << 0.0;
    }

    void linearFitNearTheEndsOfTheRange()
    {
        QFETCH(QVector<double>, x);
        QFETCH(double, covariance);
        QFETCH(double, sumOfProducts);
        Page page;
        for (int r = 0; r < x.size(); ++r) {
            page.cols[A].setText(r, QString::number(x.at(r), 'E', 16));
            page.cols[B].setText(r, QString::number(2 * x.at(r), 'E', 16));
        }
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_LINEAR);
        QCOMPARE(r.status, int(TbnRegFitted));
        QVERIFY2(std::fabs(r.b - 2) < 1e-12, qPrintable(QString::number(r.b, 'g', 17)));
        QVERIFY2(std::fabs(r.c - 1) < 1e-12, qPrintable(QString::number(r.c, 'g', 17)));
        QVERIFY2(std::fabs(r.a) <= 1e-12 * std::fabs(x.first()), qPrintable(QString::number(r.a, 'g', 17)));
        QCOMPARE(r.covariance, covariance);
        QCOMPARE(r.sumOfProducts, sumOfProducts);

        // The quadratic fit through the same points: y = 2x, no curve.
        const TbnRegressionResult q = page.two.computeRegression(A, B, Tbn_REG_QUAD);
        QVERIFY2(std::fabs(q.b - 2) < 1e-9, qPrintable(QString::number(q.b, 'g', 17)));
    }

    // Frequencies weigh the pairs; when the two differ the larger whole part counts.
    void frequenciesWeighPairs()
    {
        Page page;
        page.fill(A, {1, 2, 3});
        page.fill(B, {1, 3, 3});
        page.cols[A].setFrequency(0, 2); // (1,1) twice
        page.cols[B].setFrequency(0, 1);
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_LINEAR);
        QCOMPARE(r.pairCount, 4.0);
        // points (1,1),(1,1),(2,3),(3,3): x̄ = 7/4, ȳ = 2; Sxy = 3, Sxx = 2.75
        QVERIFY(std::fabs(r.b - 3.0 / 2.75) < 1e-12);
        QVERIFY(std::fabs(r.a - (2 - 3.0 / 2.75 * 1.75)) < 1e-12);
        const TabulonTwoColumnData::Pair first = page.two.pairedRows().front();
        QCOMPARE(first.fx, 2.0);
        QCOMPARE(first.fy, 2.0);
    }

    // Frequencies in the median line: the thirds are taken by cell, the medians count
    // the frequencies. x = 5 three times: n = 11, d = 3; thirds x {1,2,3} and {7,8,9}
    // with y medians 3 and 9; x third medians by rank 2 and 8; residuals
    // 1,1,2,0,1,1,1,2,0,1,1: a = 1, b = 1.
    void medianLineWithFrequencies()
    {
        Page page;
        page.fill(A, {5, 1, 9, 2, 8, 3, 7, 4, 6});
        page.fill(B, {6, 2, 10, 3, 9, 5, 7, 4, 8});
        page.cols[A].setFrequency(0, 3);
        page.cols[B].setFrequency(0, 3);
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_MEDMED);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.pairCount, 11.0);
        QCOMPARE(r.b, 1.0);
        QCOMPARE(r.a, 1.0);
        // Heavier weight on a high residual moves the intercept: (5, 8) three times
        // gives residuals 1,1,2,0,3,3,3,2,0,1,1 and a median of 1; five times, of 2.
        page.cols[B].setText(0, QStringLiteral("8"));
        page.cols[A].setFrequency(0, 5);
        page.cols[B].setFrequency(0, 5);
        const TbnRegressionResult h = page.two.computeRegression(A, B, Tbn_REG_MEDMED);
        QCOMPARE(h.pairCount, 13.0);
        QCOMPARE(h.b, 1.0);
        QCOMPARE(h.a, 2.0);
    }

    // The median line of values weighed by a frequency column: each pair counts by its
    // frequency in the thirds. x = 1, 2, 2, 3, 3, 3, 4, 5, 5, 6 weighed by 2, 3, 5, 4,
    // 6, 7, 8, 9, 11, 12, against y = 3, 5, 4, 6, 8, 7, 9, 10, 12, 13 (weight 1), row 2
    // masked: n = 62, and a third holds d = 20 of the counted values. In x's order
    // (equal x later row first) the totals run 2, 5, 12, 18, 22, 30, 41, 50, 62. The
    // lowest 20: x 1 twice, 2 three times, 3 thirteen times (y 7 seven times, 8 six
    // times, 6 four times), 4 twice (y 9): x median 3, y median 7. The highest 20:
    // x 6 twelve times (y 13), 5 eight times from the row of y 10: x median 6, y
    // median 13. b = (13 - 7) / (6 - 3) = 2. The residuals y - 2x: 0 weighs 4 + 9 = 13,
    // 1 weighs 2 + 3 + 7 + 8 + 12 = 32, 2 weighs 6 + 11 = 17: their median, a = 1.
    // With every weight halved, n = 31 and a third is 31 / 3 of it: the lowest third
    // ends a third of the way into the (3, 6) row and still has the x median 3 and the
    // y median 7; the highest holds 6 of x 6 and 4 1/3 of x 5 (y 10): medians 6 and 13.
    // The same line. As shares of 1 (each weight over 62) the thirds weigh the same.
    void medianLineCountsFrequencies_data()
    {
        QTest::addColumn<double>("divisor"); // each frequency divided by it
        QTest::addColumn<double>("n");
        QTest::newRow("whole counts") << 1.0 << 62.0;
        QTest::newRow("halves") << 2.0 << 31.0;
        QTest::newRow("shares of 1") << 62.0 << 1.0;
    }

    void medianLineCountsFrequencies()
    {
        QFETCH(double, divisor);
        QFETCH(double, n);
        Page page;
        page.fill(A, {1, 2, 2, 3, 3, 3, 4, 5, 5, 6});
        page.fill(C, {3, 5, 4, 6, 8, 7, 9, 10, 12, 13});
        const double weights[10] = {2, 3, 5, 4, 6, 7, 8, 9, 11, 12};
        QVector<double> frequencies;
        for (double w : weights)
            frequencies << w / divisor;
        weighBy(page, A, frequencies);
        for (int column : {A, B, C})
            page.cols[column].setKind(2, TbnCellMasked);
        const TbnRegressionResult r = page.two.computeRegression(A, C, Tbn_REG_MEDMED);
        QCOMPARE(r.status, int(TbnRegFitted));
        QVERIFY2(std::fabs(r.pairCount - n) <= 1e-12 * n, qPrintable(QString::number(r.pairCount)));
        QVERIFY2(std::fabs(r.b - 2) <= 1e-12, qPrintable(QString::number(r.b)));
        QVERIFY2(std::fabs(r.a - 1) <= 1e-12, qPrintable(QString::number(r.a)));
    }

    // Values weighed 0.5, 3000000000 and 0.25 by their frequency column, against a
    // plain column: each pair counts as its frequency is written, a share below 1
    // included. y = 1 + 2x exactly.
    void pairsWeighAsWritten()
    {
        Page page;
        page.fill(A, {1, 2, 3});
        page.fill(C, {3, 5, 7});
        weighBy(page, A, {0.5, 3e9, 0.25});
        const TbnRegressionResult r = page.two.computeRegression(A, C, Tbn_REG_LINEAR);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.pairCount, 3e9 + 0.75);
        QVERIFY(std::fabs(r.b - 2) < 1e-9 && std::fabs(r.a - 1) < 1e-9);
    }

    // Weights the column statistics leave out (below 0, not finite) leave their pairs out
    // of every fit: y = 1 + 2x through x = 1 … 5 (weight 1 each) beside x = 6, y = 100
    // weighed -2 and x = 7, y = -50 weighed without end. n = 5; the line and the median
    // line (thirds of one point: (1, 3) and (5, 11), residuals all 1) are y = 1 + 2x.
    void uncountedWeightsLeftOut_data()
    {
        QTest::addColumn<int>("fit");
        QTest::newRow("line") << int(Tbn_REG_LINEAR);
        QTest::newRow("median line") << int(Tbn_REG_MEDMED);
    }

    void uncountedWeightsLeftOut()
    {
        QFETCH(int, fit);
        Page page;
        page.fill(A, {1, 2, 3, 4, 5, 6, 7});
        page.fill(C, {3, 5, 7, 9, 11, 100, -50});
        weighBy(page, A, {1, 1, 1, 1, 1, -2, std::numeric_limits<double>::infinity()});
        const TbnRegressionResult r = page.two.computeRegression(A, C, fit);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.pairCount, 5.0);
        QVERIFY2(std::fabs(r.b - 2) < 1e-9 && std::fabs(r.a - 1) < 1e-9,
                 qPrintable(QStringLiteral("y = %1 + %2 x").arg(r.a).arg(r.b)));
    }

    // The seasonalised series of weighed values keeps each value's weight as written.
    void seasonalisedSeriesKeepsWeights()
    {
        Page page;
        page.fill(A, {1, 2, 3, 4, 5, 6, 7, 8});
        weighBy(page, A, {2.5, 1, 3e9, 1, 0.125, 1, 1, 1});
        page.two.seasonalise(2, A, &page.cols[D]);
        QCOMPARE(page.cols[D].cellForRow(0).frequency, 2.5);
        QCOMPARE(page.cols[D].cellForRow(2).frequency, 3e9);
        QCOMPARE(page.cols[D].cellForRow(4).frequency, 0.125);
        QCOMPARE(page.cols[D].cellForRow(1).frequency, 1.0);
    }

    void statusCases_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("pairs");

        const QVector<double> none;
        QTest::newRow("empty linear") << int(Tbn_REG_LINEAR) << none << none << 3 << 0;
        QTest::newRow("empty quadratic") << int(Tbn_REG_QUAD) << none << none << 3 << 0;
        QTest::newRow("empty median") << int(Tbn_REG_MEDMED) << none << none << 3 << 0;
        QTest::newRow("one point linear") << int(Tbn_REG_LINEAR) << QVector<double>{2} << QVector<double>{3} << 5 << 1;
        QTest::newRow("one point power") << int(Tbn_REG_POWER) << QVector<double>{2} << QVector<double>{3} << 5 << 1;
        QTest::newRow("one point quadratic") << int(Tbn_REG_QUAD) << QVector<double>{2} << QVector<double>{3} << 6 << 1;
        QTest::newRow("two points quadratic") << int(Tbn_REG_QUAD) << QVector<double>{1, 2}
                                              << QVector<double>{3, 5} << 6 << 2;
        QTest::newRow("two points median") << int(Tbn_REG_MEDMED) << QVector<double>{1, 2}
                                           << QVector<double>{3, 5} << 5 << 2;
        QTest::newRow("reciprocal x=0") << int(Tbn_REG_RECIP) << QVector<double>{1, 0, 2, 4}
                                        << QVector<double>{5, 1, 3, 2} << 1 << 4;
        // Only rows with y > 0 take part in the exponential fit: one row left.
        QTest::newRow("exponential one positive y") << int(Tbn_REG_EXP) << QVector<double>{1, 2, 3}
                                                    << QVector<double>{-1, 0, 4} << 5 << 3;
    }

    void statusCases()
    {
        QFETCH(int, type);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(int, status);
        QFETCH(int, pairs);
        Page page;
        // A good fit first: a failed fit must not keep its numbers.
        page.fill(C, {1, 2, 3, 4});
        page.fill(B, {3, 5, 7, 10});
        QCOMPARE(page.two.computeRegression(C, B, type).status, int(TbnRegFitted));
        page.cols[B].clear();
        page.fill(A, x);
        page.fill(B, y);
        const TbnRegressionResult r = page.two.computeRegression(A, B, type);
        QCOMPARE(r.status, status);
        QCOMPARE(r.pairCount, double(pairs));
        QCOMPARE(r.a, 0.0);
        QCOMPARE(r.b, 0.0);
        QCOMPARE(r.c, 0.0);
        // The value rows of the model are blank, and nothing is predicted.
        const QStringList values = page.two.regressionValues();
        QCOMPARE(values.at(0), QString::number(pairs));
        QVERIFY(values.at(2).isEmpty());
        QVERIFY(values.at(3).isEmpty());
        QVERIFY(values.at(4).isEmpty());
        const TabulonValue p = page.two.predictValue(2, type);
        QCOMPARE(p.value, Tbn_MISSING_VALUE);
        QCOMPARE(p.frequency, 0.0);
    }

    // Coefficients that are no finite number (x all equal, or y all equal for r) read
    // "Not Available", and so does an equation with such a coefficient; no value row
    // shows the text of an infinite or undefined number.
    void coefficientsThatAreNoNumbers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<double>>("x");
        QTest::addColumn<QVector<double>>("y");
        QTest::addColumn<QStringList>("model"); // the value rows after n and the title
        const QString na = QStringLiteral("Not Available");
        const QVector<double> threes{3, 3, 3, 3}, oneToFour{1, 2, 3, 4}, fives{5, 5, 5, 5};
        QTest::newRow("linear, x all equal") << int(Tbn_REG_LINEAR) << threes << oneToFour
                                            << QStringList{na, na, na, na};
        QTest::newRow("quadratic, x all equal") << int(Tbn_REG_QUAD) << threes << oneToFour
                                               << QStringList{na, na, na, na};
        QTest::newRow("power, x all equal") << int(Tbn_REG_POWER) << threes << oneToFour
                                           << QStringList{na, na, na, na};
        QTest::newRow("exponential, x all equal") << int(Tbn_REG_EXP) << threes << oneToFour
                                                 << QStringList{na, na, na, na};
        QTest::newRow("logarithmic, x all equal") << int(Tbn_REG_LN) << threes << oneToFour
                                                 << QStringList{na, na, na, na};
        QTest::newRow("reciprocal, x all equal") << int(Tbn_REG_RECIP) << threes << oneToFour
                                                << QStringList{na, na, na, na};
        QTest::newRow("median line, x all equal") << int(Tbn_REG_MEDMED) << threes << oneToFour
                                                 << QStringList{na, na, na};
        // y constant: the line y = 5 + 0x fits; r = 0 / 0 has no value.
        QTest::newRow("linear, y all equal") << int(Tbn_REG_LINEAR) << oneToFour << fives
                                            << QStringList{na, "5", "0", "B = 5 + 0A", "0", "50"};
        QTest::newRow("logarithmic, y all equal") << int(Tbn_REG_LN) << oneToFour << fives
                                                 << QStringList{na, "5", "0"};
        QTest::newRow("reciprocal, y all equal") << int(Tbn_REG_RECIP) << oneToFour << fives
                                                << QStringList{na, "5", "0"};
        // One pair: no fit, and a sample SD of one value in each summary.
        QTest::newRow("linear, one pair") << int(Tbn_REG_LINEAR) << QVector<double>{2} << QVector<double>{3}
                                         << QStringList{"", "", "", ""};
    }
    void coefficientsThatAreNoNumbers()
    {
        QFETCH(int, type);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        QFETCH(QStringList, model);
        Page page;
        page.fill(A, x);
        page.fill(B, y);
        page.two.computeRegression(A, B, type);
        const QStringList values = page.two.regressionValues();
        for (int i = 0; i < model.size(); ++i)
            QCOMPARE(values.at(2 + i), model.at(i));
        for (const QString &v : values)
            QVERIFY2(!v.contains(QLatin1String("nan"), Qt::CaseInsensitive)
                         && !v.contains(QLatin1String("inf"), Qt::CaseInsensitive),
                     qPrintable(v));
        if (x.size() == 1)
            QVERIFY(values.contains(QStringLiteral("Not Available"))); // the sample SDs
    }

    void reciprocalFitsWithoutTheZeroRow()
    {
        Page page;
        page.fill(A, {1, 2, 4});
        page.fill(B, {7, 5, 4});
        page.cols[A].setText(3, QStringLiteral("0"));
        page.cols[B].setText(3, QStringLiteral("9"));
        QCOMPARE(page.two.computeRegression(A, B, Tbn_REG_RECIP).status, int(TbnRegReciprocalZero));
        page.cols[A].setText(3, QString());
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_RECIP);
        QCOMPARE(r.status, int(TbnRegFitted));
        QVERIFY(r.unpairedFrequency); // the y of row 3 stands alone
        QVERIFY(std::fabs(r.a - 3) < 1e-12);
        QVERIFY(std::fabs(r.b - 4) < 1e-12);
    }

    // Unequal columns: only the rows with both values pair; masked rows drop out.
    void unpairedAndMaskedRows()
    {
        Page page;
        page.fill(A, {1, 2, 3, 4, 5, 6, 7});
        page.fill(B, {3, 5, 7, 100, 11});
        page.cols[B].setKind(3, TbnCellMasked); // the outlier (4, 100)
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_LINEAR);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.pairCount, 4.0);
        QVERIFY(r.unpairedFrequency);
        QVERIFY(std::fabs(r.a - 1) < 1e-12); // y = 1 + 2x through the rest
        QVERIFY(std::fabs(r.b - 2) < 1e-12);
        QVERIFY(std::fabs(r.c - 1) < 1e-12);
        QCOMPARE(int(page.two.pairedRows().size()), 4);
        for (const TabulonTwoColumnData::Pair &p : page.two.pairedRows())
            QVERIFY(p.row != 3);
    }

    // The fits of one table share the pairs of unchanged columns: every edit between
    // two fits, of either column, of a frequency or a mask, must still be seen.
    void fitsFollowEditsBetweenThem()
    {
        Page page;
        page.fill(A, {1, 2, 3, 4});
        page.fill(B, {2, 4, 6, 8});
        auto linear = [&page] { return page.two.computeRegression(A, B, Tbn_REG_LINEAR); };
        TbnRegressionResult r = linear();
        QVERIFY(std::fabs(r.b - 2) < 1e-12 && std::fabs(r.a) < 1e-12);
        QCOMPARE(page.two.computeRegression(A, B, Tbn_REG_MEDMED).b, 2.0);

        // y = 2, 4, 6, 10: Sxx = 5, Sxy = 13 about (2.5, 5.5).
        page.cols[B].setText(3, QStringLiteral("10"));
        r = linear();
        QVERIFY(std::fabs(r.b - 2.6) < 1e-12 && std::fabs(r.a + 1) < 1e-12);
        QCOMPARE(r.pairCount, 4.0);

        // Without row 0: (2, 4), (3, 6), (4, 10): Sxx = 2, Sxy = 6 about (3, 20/3).
        page.cols[A].setKind(0, TbnCellMasked);
        r = linear();
        QCOMPARE(r.pairCount, 3.0);
        QVERIFY(r.unpairedFrequency);
        QVERIFY(std::fabs(r.b - 3) < 1e-12 && std::fabs(r.a + 7.0 / 3) < 1e-12);

        // Row 3 counted twice: x 2, 3, 4, 4 and y 4, 6, 10, 10.
        page.cols[A].setFrequency(3, 2);
        page.cols[B].setFrequency(3, 2);
        r = linear();
        QCOMPARE(r.pairCount, 4.0);
        // Means 13/4 and 30/4; Sxx = 1.5625 + 0.0625 + 2·0.5625 = 2.75,
        // Sxy = 1.25·3.5 + 0.25·1.5 + 2·0.75·2.5 = 8.5.
        QVERIFY(std::fabs(r.b - 8.5 / 2.75) < 1e-12);

        // A column emptied, then a column holding other data in the same place.
        page.cols[B].clear();
        QCOMPARE(linear().status, int(TbnRegNoData));
        page.cols[B].assign(page.cols[A]);
        r = linear();
        QVERIFY(std::fabs(r.b - 1) < 1e-12 && std::fabs(r.a) < 1e-12);
    }

    // Two columns never show the same cell version once edited, so that a version
    // and a column name one state of cells even across columns made and dropped.
    void cellVersionsNeverRepeat()
    {
        QSet<quint64> seen;
        for (int i = 0; i < 20; ++i) {
            auto column = std::make_unique<TabulonColumn3>();
            for (int r = 0; r < 3; ++r) {
                column->setText(r, QString::number(i + r));
                QVERIFY(!seen.contains(column->cellsVersion()));
                seen.insert(column->cellsVersion());
            }
        }
    }

    void transformedFitsSkipNonPositiveRows()
    {
        Page page;
        page.fill(A, {1, 2, 3, -1, 4});
        page.fill(B, {2, 16, 54, 5, 128});
        page.cols[B].setText(5, QStringLiteral("-3"));
        page.cols[A].setText(5, QStringLiteral("2"));
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_POWER);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.pairCount, 6.0);
        QVERIFY(std::fabs(r.a - 2) < 1e-9);
        QVERIFY(std::fabs(r.b - 3) < 1e-9);
    }

    // The logarithms of the pairs are taken once and shared by the transformed fits:
    // an edit of either column must reach the next fit of each model.
    void transformedFitsFollowEdits()
    {
        Page page;
        page.fill(A, {1, 2, 4, 8});
        page.fill(B, {2, 16, 128, 1024}); // y = 2·x³
        auto fit = [&page](int type) { return page.two.computeRegression(A, B, type); };
        TbnRegressionResult r = fit(Tbn_REG_POWER);
        QVERIFY(std::fabs(r.a - 2) < 1e-9 && std::fabs(r.b - 3) < 1e-9);
        // The exponential and logarithmic fits read the same logarithms of y and of x.
        QVERIFY(fit(Tbn_REG_EXP).isFitted());
        QVERIFY(fit(Tbn_REG_LN).isFitted());

        page.fill(B, {3, 12, 48, 192}); // y = 3·x²
        r = fit(Tbn_REG_POWER);
        QVERIFY(std::fabs(r.a - 3) < 1e-9 && std::fabs(r.b - 2) < 1e-9);

        page.fill(A, {1, 2, 3, 4}); // y = 3·x² again, on other x
        page.fill(B, {3, 12, 27, 48});
        r = fit(Tbn_REG_EXP);
        QVERIFY(r.isFitted());
        r = fit(Tbn_REG_POWER);
        QVERIFY(std::fabs(r.a - 3) < 1e-9 && std::fabs(r.b - 2) < 1e-9);

        // y = 1 + 2·ln x: the logarithmic model through x's logarithms afresh.
        page.fill(A, {1, 2, 4, 8});
        page.fill(B, {1, 1 + 2 * std::log(2.0), 1 + 4 * std::log(2.0), 1 + 6 * std::log(2.0)});
        r = fit(Tbn_REG_LN);
        QVERIFY(std::fabs(r.a - 1) < 1e-9 && std::fabs(r.b - 2) < 1e-9);

        // y = 5·e^(x/2): the exponential model through y's logarithms afresh.
        page.fill(B, {5 * std::exp(0.5), 5 * std::exp(1.0), 5 * std::exp(2.0), 5 * std::exp(4.0)});
        r = fit(Tbn_REG_EXP);
        QVERIFY(std::fabs(r.a - 5) < 1e-9 && std::fabs(r.b - 0.5) < 1e-9);
        r = fit(Tbn_REG_POWER);
        QVERIFY(r.isFitted());
        r = fit(Tbn_REG_LN);
        QVERIFY(std::fabs(r.a - 1) > 1e-3); // the y values changed since the last one
    }

    // Equal x values fall into the thirds later row first. x = 1, 2, 2, 2, 2, 3 and
    // y = 0, 10, .., 50 (rows 0..5): the lower third holds rows 0 and 4 (y 0, 40; x 1, 2),
    // the upper third rows 1 and 5 (y 10, 50; x 2, 3), so b = (30 - 20) / (2.5 - 1.5)
    // = 10; the residuals y - 10·x are -10, -10, 0, 10, 20, 20, their median a = 5.
    void medianLineThirdsSplitTies()
    {
        Page page;
        page.fill(A, {1, 2, 2, 2, 2, 3});
        page.fill(B, {0, 10, 20, 30, 40, 50});
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_MEDMED);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.b, 10.0);
        QCOMPARE(r.a, 5.0);
    }

    // The row-number column as x: the rows end at the y column's last row.
    void rowNumbersAsX()
    {
        Page page;
        page.fill(B, {3, 5, 7, 9});
        const TbnRegressionResult r = page.two.computeRegression(Tbn_ROW_NUMBER_COLUMN, B, Tbn_REG_LINEAR);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.pairCount, 4.0);
        QVERIFY(!r.unpairedFrequency);
        QVERIFY(std::fabs(r.a - 1) < 1e-12);
        QVERIFY(std::fabs(r.b - 2) < 1e-12);
        QCOMPARE(page.two.pairedRows().back().row, 3);
    }

    void columnsOfAPageDocument()
    {
        TabulonData3 document;
        for (int r = 0; r < 4; ++r)
            document.column(C)->setText(r, QString::number(5 + 3 * r));
        TabulonTwoColumnData two;
        two.setColumnArray(document);
        const TbnRegressionResult r = two.computeRegression(Tbn_ROW_NUMBER_COLUMN, C, Tbn_REG_LINEAR);
        QCOMPARE(r.pairCount, 4.0);
        QVERIFY(std::fabs(r.a - 2) < 1e-12); // y = 2 + 3·(row number)
        QVERIFY(std::fabs(r.b - 3) < 1e-12);
    }

    void unsetColumnGivesNoData()
    {
        Page page;
        page.fill(A, {1, 2, 3});
        page.fill(B, {1, 2, 4});
        page.two.computeRegression(A, B, Tbn_REG_LINEAR);
        const TbnRegressionResult r = page.two.computeRegression(-1, B, Tbn_REG_LINEAR);
        QCOMPARE(r.status, int(TbnRegNoData));
        QCOMPARE(r.pairCount, 0.0);
        QCOMPARE(r.b, 0.0);
        TabulonTwoColumnData lonely; // no columns at all
        QCOMPARE(lonely.computeRegression(A, B, Tbn_REG_QUAD).status, int(TbnRegNoData));
    }

    void nistNorrisLine()
    {
        Page page;
        QCOMPARE(readNist(page, QStringLiteral("Norris.txt"), A, B), 36);
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_LINEAR);
        QCOMPARE(r.status, int(TbnRegFitted));
        QCOMPARE(r.pairCount, 36.0);
        QVERIFY2(digits(r.a, -0.262323073774029) >= 12, qPrintable(QString::number(r.a, 'g', 17)));
        QVERIFY2(digits(r.b, 1.00211681802045) >= 12, qPrintable(QString::number(r.b, 'g', 17)));
        QVERIFY2(digits(r.c * r.c, 0.999993745883712) >= 12, qPrintable(QString::number(r.c, 'g', 17)));
    }

    void nistPontiusQuadratic()
    {
        Page page;
        QCOMPARE(readNist(page, QStringLiteral("Pontius.txt"), A, B), 40);
        const TbnRegressionResult r = page.two.computeRegression(A, B, Tbn_REG_QUAD);
        QCOMPARE(r.status, int(TbnRegFitted));
        QVERIFY2(digits(r.a, 0.673565789473684E-03) >= 10, qPrintable(QString::number(r.a, 'g', 17)));
        QVERIFY2(digits(r.b, 0.732059160401003E-06) >= 10, qPrintable(QString::number(r.b, 'g', 17)));
        QVERIFY2(digits(r.c, -0.316081871345029E-14) >= 10, qPrintable(QString::number(r.c, 'g', 17)));
    }

    void predictValueByModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("frequency");
        // Coefficients of the fit below: a = 2, b = 3, c = 0.5 (quadratic data)
        QTest::newRow("quadratic") << int(Tbn_REG_QUAD) << 2.0 << 10.0 << 1.0;
        QTest::newRow("linear form") << int(Tbn_REG_LINEAR) << 2.0 << 8.0 << 1.0;
        QTest::newRow("median form") << int(Tbn_REG_MEDMED) << -1.0 << -1.0 << 1.0;
        QTest::newRow("power") << int(Tbn_REG_POWER) << 4.0 << 128.0 << 1.0;
        QTest::newRow("exponential") << int(Tbn_REG_EXP) << 0.0 << 2.0 << 1.0;
        QTest::newRow("logarithmic") << int(Tbn_REG_LN) << 1.0 << 2.0 << 1.0;
        QTest::newRow("reciprocal") << int(Tbn_REG_RECIP) << 3.0 << 3.0 << 1.0;
        QTest::newRow("reciprocal at 0") << int(Tbn_REG_RECIP) << 0.0 << Tbn_MISSING_VALUE << 0.0;
        QTest::newRow("missing x") << int(Tbn_REG_LINEAR) << Tbn_MISSING_VALUE << Tbn_MISSING_VALUE << 0.0;
        QTest::newRow("unknown type") << 9 << 1.0 << Tbn_MISSING_VALUE << 1.0;
        QTest::newRow("logarithm at negative x") << int(Tbn_REG_LN) << -2.0 << Tbn_MISSING_VALUE << 0.0;
    }

    void predictValueByModel()
    {
        QFETCH(int, type);
        QFETCH(double, x);
        QFETCH(double, value);
        QFETCH(double, frequency);
        Page page;
        page.fill(A, {0, 1, 2, 3});
        page.fill(B, {2, 5.5, 10, 15.5}); // 2 + 3x + 0.5x²
        QCOMPARE(page.two.computeRegression(A, B, Tbn_REG_QUAD).status, 0);
        QVERIFY(std::fabs(page.two.result().c - 0.5) < 1e-12);
        QVERIFY(std::fabs(page.two.result().a - 2) < 1e-12);
        const TabulonValue v = page.two.predictValue(x, type);
        QCOMPARE(v.frequency, frequency);
        if (value == Tbn_MISSING_VALUE) {
            QCOMPARE(v.value, Tbn_MISSING_VALUE);
            QVERIFY(v.text.isEmpty());
        } else {
            QVERIFY2(std::fabs(v.value - value) < 1e-9, qPrintable(QString::number(v.value, 'g', 17)));
            QCOMPARE(v.upper, v.value);
            QVERIFY(!v.text.isEmpty());
        }
    }

    void labelsAndValuesOfTheLinearFit()
    {
        Page page;
        page.fill(A, {1, 2, 3, 4, 5});
        page.fill(B, {8, 6, 5, 6, 5}); // b = -0.6, a = 7.8
        page.cols[A].title = QStringLiteral("Hours");
        page.cols[B].title = QStringLiteral("Score");
        page.two.computeRegression(A, B, Tbn_REG_LINEAR);
        const QStringList labels = page.two.regressionLabels();
        const QStringList values = page.two.regressionValues();
        QCOMPARE(labels.size(), values.size() + 1);
        QCOMPARE(labels.mid(0, 9), (QStringList{QStringLiteral("Tbn_REG_LINEAR"), QStringLiteral("n"),
                                                QStringLiteral("\"- Linear Regression\""), QStringLiteral("r"),
                                                QStringLiteral("y \"intercept\"   a"),
                                                QStringLiteral("\"slope\"   b"), QStringLiteral("y=a+bx"),
                                                QStringLiteral("\"Covariance\""),
                                                QStringLiteral("\"Sum of Products\"   SIxy")}));
        QCOMPARE(labels.at(9), QStringLiteral("\"- Summary Statistics\""));
        QCOMPARE(values.at(0), QStringLiteral("5"));
        QCOMPARE(values.at(1), QString());
        QCOMPARE(values.at(2), QStringLiteral("-0.774597")); // Sxy = -6, Sxx = 10, Syy = 6
        QCOMPARE(values.at(3), QStringLiteral("7.8"));
        QCOMPARE(values.at(4), QStringLiteral("-0.6"));
        QCOMPARE(values.at(5), QStringLiteral("Score = 7.8 + -0.6Hours"));
        QCOMPARE(values.at(6), QStringLiteral("-1.2"));
        QCOMPARE(values.at(7), QStringLiteral("84"));
        // The column summaries follow, x first, each beginning with the column's name.
        const int xSummary = labels.indexOf(QStringLiteral("\"- Summary Statistics\"")) - 1;
        QCOMPARE(values.at(xSummary), QString());
        QCOMPARE(values.at(xSummary + 1), QStringLiteral("Hours"));
        QCOMPARE(values.at(xSummary + 2), QStringLiteral("3"));
        QCOMPARE(values.count(QStringLiteral("Score")), 1);
    }

    void labelsAndValuesByModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("equationLabel");
        QTest::addColumn<QString>("equation");
        QTest::newRow("quadratic") << int(Tbn_REG_QUAD) << "\"- Quadratic Regression\"" << "y=a+bx+cx2"
                                   << "B = 2 + 3A + 0.5A^2";
        QTest::newRow("power") << int(Tbn_REG_POWER) << "\"- Power Regression\"" << "y=a*x^b"
                               << "B = 2*A^3";
        QTest::newRow("exponential") << int(Tbn_REG_EXP) << "\"- Exponential Regression\"" << "y=a*b^x"
                                     << "B = 2*e^(0.5A)";
        QTest::newRow("logarithmic") << int(Tbn_REG_LN) << "\"- Logarithmic Regression\"" << "y=a+b*ln(x)"
                                     << "B = 2 + 3 ln(A)";
        QTest::newRow("median") << int(Tbn_REG_MEDMED) << "\"- Median Line\"" << "y=a+bx"
                                << "B = 2 + 3A";
        QTest::newRow("reciprocal") << int(Tbn_REG_RECIP) << "\"- Reciprocal Regression\"" << "a+b/x"
                                    << "B = 2 + 3/(A)";
    }

    void labelsAndValuesByModel()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, equationLabel);
        QFETCH(QString, equation);
        Page page;
        QVector<double> x{1, 2, 3, 4, 5, 6}, y;
        for (double v : x)
            y << TabulonTwoColumnData::modelValue(type, 2, type == Tbn_REG_EXP ? 0.5 : 3, 0.5, v);
        page.fill(A, x);
        page.fill(B, y);
        QCOMPARE(page.two.computeRegression(A, B, type).status, 0);
        const QStringList labels = page.two.regressionLabels();
        const QStringList values = page.two.regressionValues();
        QCOMPARE(labels.size(), values.size() + 1);
        QCOMPARE(labels.at(2), title);
        const int eq = labels.indexOf(equationLabel);
        QVERIFY(eq > 0);
        QCOMPARE(values.at(eq - 1), equation);
        // The median line shows the median summary of each column.
        const QStringList summary = TabulonColumn3::statisticLabels(type == Tbn_REG_MEDMED ? 2 : 1);
        QCOMPARE(labels.mid(eq + 2, summary.size() - 1), summary.mid(1));
    }

    // ---- Predicted and residual columns -------------------------------------------------

    void predictedAndResidualColumnsOnRowNumbers()
    {
        Page page;
        page.fill(B, {3, 4, 7, 10}); // against rows 1..4: b = 2.4, a = 0 ... worked below
        // x̄ = 2.5, ȳ = 6, Sxy = (-1.5)(-3) + (-0.5)(-2) + 0.5·1 + 1.5·4 = 12, Sxx = 5: b = 2.4, a = 0
        TabulonColumn3 predicted, residual, predictedX, residualX;
        page.two.fillPredictedY(Tbn_ROW_NUMBER_COLUMN, B, Tbn_REG_LINEAR, &predicted);
        QCOMPARE(predicted.rowCount(), 4); // not 10000
        const double py[] = {2.4, 4.8, 7.2, 9.6};
        for (int r = 0; r < 4; ++r) {
            QVERIFY(std::fabs(predicted.valueForRow(r).value - py[r]) < 1e-12);
            QCOMPARE(predicted.valueForRow(r).frequency, 1.0);
        }
        page.two.fillResidualY(Tbn_ROW_NUMBER_COLUMN, B, Tbn_REG_LINEAR, &residual);
        const double ry[] = {0.6, -0.8, -0.2, 0.4};
        for (int r = 0; r < 4; ++r)
            QVERIFY(std::fabs(residual.valueForRow(r).value - ry[r]) < 1e-12);

        page.two.fillPredictedX(Tbn_ROW_NUMBER_COLUMN, B, Tbn_REG_LINEAR, &predictedX);
        QVERIFY(std::fabs(predictedX.valueForRow(2).value - 7 / 2.4) < 1e-12);
        QCOMPARE(predictedX.valueForRow(4).value, Tbn_MISSING_VALUE); // no y there
        QCOMPARE(predictedX.valueForRow(4).frequency, 0.0);
        page.two.fillResidualX(Tbn_ROW_NUMBER_COLUMN, B, Tbn_REG_LINEAR, &residualX);
        QVERIFY(std::fabs(residualX.valueForRow(2).value - (3 - 7 / 2.4)) < 1e-12);
        QCOMPARE(residualX.valueForRow(9999).frequency, 0.0);
    }

    void residualsMissingWhereObservedIsMissing()
    {
        Page page;
        page.fill(A, {1, 2, 3, 4});
        page.fill(B, {2, 4, 6}); // y = 2x; row 3 has x only
        TabulonColumn3 residual, predicted;
        page.two.fillPredictedY(A, B, Tbn_REG_LINEAR, &predicted);
        QVERIFY(std::fabs(predicted.valueForRow(3).value - 8) < 1e-12); // x without y predicts
        page.two.fillResidualY(A, B, Tbn_REG_LINEAR, &residual);
        QVERIFY(std::fabs(residual.valueForRow(1).value) < 1e-12);
        QCOMPARE(residual.valueForRow(3).value, Tbn_MISSING_VALUE);
        QCOMPARE(residual.valueForRow(3).frequency, 0.0);
    }

    void reciprocalPredictionAtZero()
    {
        Page page;
        page.fill(A, {1, 2, 4});
        page.fill(B, {7, 5, 4}); // y = 3 + 4/x
        page.cols[A].setText(3, QStringLiteral("0"));
        TabulonColumn3 target;
        page.two.fillPredictedY(A, B, Tbn_REG_RECIP, &target);
        QVERIFY(std::fabs(target.valueForRow(1).value - 5) < 1e-12);
        QCOMPARE(target.valueForRow(3).value, Tbn_MISSING_VALUE);
        QCOMPARE(target.valueForRow(3).frequency, 0.0);
    }

    void predictedXEdgeCases()
    {
        Page page;
        page.fill(A, {0, 1, 2, 3});
        page.fill(B, {1, 2, 5, 10}); // y = 1 + x²: a = 1, b = 0, c = 1
        page.cols[B].setText(4, QStringLiteral("0.5")); // below the vertex: no real root
        TabulonColumn3 target;
        page.two.fillPredictedX(A, B, Tbn_REG_QUAD, &target);
        // roots ±2 at y = 5: the root nearer to 5 is +2
        QVERIFY(std::fabs(target.valueForRow(2).value - 2) < 1e-9);
        QCOMPARE(target.valueForRow(4).value, Tbn_MISSING_VALUE);
        QCOMPARE(target.valueForRow(4).frequency, 0.0);

        Page flat;
        flat.fill(A, {1, 2, 3});
        flat.fill(B, {4, 4, 4}); // b = 0: nothing solves for x
        TabulonColumn3 none;
        flat.two.fillPredictedX(A, B, Tbn_REG_LINEAR, &none);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(none.valueForRow(r).value, Tbn_MISSING_VALUE);
            QCOMPARE(none.valueForRow(r).frequency, 0.0);
        }
        // The exponential model at y <= 0 has no x: missing, never a NaN.
        Page e;
        e.fill(A, {0, 1, 2});
        e.fill(B, {1, 2, 4});
        e.cols[B].setText(3, QStringLiteral("-1"));
        TabulonColumn3 ex;
        e.two.fillPredictedX(A, B, Tbn_REG_EXP, &ex);
        QVERIFY(std::fabs(ex.valueForRow(2).value - 2) < 1e-9);
        QCOMPARE(ex.valueForRow(3).value, Tbn_MISSING_VALUE);
        QCOMPARE(ex.valueForRow(3).frequency, 0.0);
    }

    // ---- Bivariate generator ------------------------------------------------------------------

    void generatorOnTheModelWhenRIsOne_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<double>("grid"); // spacing of generated x values
        QTest::newRow("linear range 1") << int(Tbn_REG_LINEAR) << 2.0 << 3.0 << 0.01;
        QTest::newRow("quadratic range 10") << int(Tbn_REG_QUAD) << -5.0 << 5.0 << 0.1;
        QTest::newRow("exponential range 100") << int(Tbn_REG_EXP) << 0.0 << 100.0 << 0.1;
        QTest::newRow("power range 1000") << int(Tbn_REG_POWER) << 1.0 << 1001.0 << 1.0;
        QTest::newRow("log range 5000") << int(Tbn_REG_LN) << 10.0 << 5010.0 << 10.0;
    }

    void generatorOnTheModelWhenRIsOne()
    {
        QFETCH(int, type);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(double, grid);
        Page page;
        tbnSrand(7);
        page.two.generateBivariateData(xMin, xMax, 1.5, 0.02, 0.25, type, 0.995, 200, &page.cols[A],
                                       &page.cols[B]);
        QCOMPARE(page.cols[A].rowCount(), 200);
        QCOMPARE(page.cols[B].rowCount(), 200);
        double lo = 1e300, hi = -1e300;
        for (int r = 0; r < 200; ++r) {
            const TabulonCell x = page.cols[A].cellForRow(r);
            const TabulonCell y = page.cols[B].cellForRow(r);
            QVERIFY(x.value >= xMin && x.value <= xMax);
            lo = std::min(lo, x.value);
            hi = std::max(hi, x.value);
            QVERIFY2(std::fabs(x.value / grid - std::round(x.value / grid)) < 1e-6,
                     qPrintable(QString::number(x.value, 'g', 17)));
            QCOMPARE(x.frequency, 1.0);
            QCOMPARE(y.frequency, 1.0);
            const double expected = TabulonTwoColumnData::modelValue(type, 1.5, 0.02, 0.25, x.value);
            QVERIFY(std::fabs(y.value - expected) <= 1e-12 * std::max(1.0, std::fabs(expected)));
        }
        QVERIFY(hi - lo > 0.5 * (xMax - xMin)); // spread over the range
    }

    void generatorReachesTheCorrelation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("r");
        QTest::newRow("linear 0.8") << int(Tbn_REG_LINEAR) << 0.8;
        QTest::newRow("linear -0.6") << int(Tbn_REG_LINEAR) << -0.6;
        QTest::newRow("median 0.5") << int(Tbn_REG_MEDMED) << 0.5;
        QTest::newRow("exponential 0.9") << int(Tbn_REG_EXP) << 0.9;
        QTest::newRow("logarithmic 0.7") << int(Tbn_REG_LN) << 0.7;
    }

    void generatorReachesTheCorrelation()
    {
        QFETCH(int, type);
        QFETCH(double, r);
        Page page;
        tbnSrand(12345);
        const double b = type == Tbn_REG_EXP ? 0.3 : (r < 0 ? -2 : 2);
        page.two.generateBivariateData(1, 10, 3, b, 0, type, r, 300, &page.cols[A], &page.cols[B]);
        QCOMPARE(page.cols[B].rowCount(), 300);
        const int fitType = type == Tbn_REG_MEDMED ? Tbn_REG_LINEAR : type;
        const TbnRegressionResult fit = page.two.computeRegression(A, B, fitType);
        QCOMPARE(fit.status, 0);
        QCOMPARE(fit.pairCount, 300.0);
        QVERIFY2(std::fabs(std::fabs(fit.c) - std::fabs(r)) <= 0.02, qPrintable(QString::number(fit.c)));
        for (int row = 0; row < 300; ++row)
            QVERIFY(!page.cols[B].cellForRow(row).text.isEmpty());
    }

    // Ranges through 0: a row whose x the equation cannot take has no y (1/x and ln x at
    // 0) or stands outside the fit (x <= 0 for the power); the other pairs meet the
    // target r of the equation as they do away from 0. r is taken here by the textbook
    // formula over the transformed pairs the equation reads: (1/x, y), (ln x, y) and
    // (ln x, ln y).
    void generatorReachesTheCorrelationThroughZero_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("r");
        QTest::newRow("reciprocal 0 to 10, 0.5") << int(Tbn_REG_RECIP) << 0.0 << 10.0 << 1.0 << 2.0 << 0.5;
        QTest::newRow("reciprocal 0 to 10, 0.7") << int(Tbn_REG_RECIP) << 0.0 << 10.0 << 1.0 << 2.0 << 0.7;
        QTest::newRow("reciprocal -5 to 5, 0.8") << int(Tbn_REG_RECIP) << -5.0 << 5.0 << 3.0 << -4.0 << 0.8;
        QTest::newRow("logarithmic 0 to 10, 0.6") << int(Tbn_REG_LN) << 0.0 << 10.0 << 1.0 << 2.0 << 0.6;
        QTest::newRow("logarithmic -5 to 5, 0.8") << int(Tbn_REG_LN) << -5.0 << 5.0 << 1.0 << 2.0 << 0.8;
        QTest::newRow("power 0 to 10, 0.7") << int(Tbn_REG_POWER) << 0.0 << 10.0 << 2.0 << 1.5 << 0.7;
        QTest::newRow("power -5 to 5, 0.8") << int(Tbn_REG_POWER) << -5.0 << 5.0 << 2.0 << 2.0 << 0.8;
    }

    void generatorReachesTheCorrelationThroughZero()
    {
        QFETCH(int, type);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, r);
        Page page;
        tbnSrand(2024);
        const int count = 2000;
        page.two.generateBivariateData(xMin, xMax, a, b, 0, type, r, count, &page.cols[A], &page.cols[B]);
        double n = 0, su = 0, sv = 0, suu = 0, svv = 0, suv = 0;
        int zeros = 0, noisy = 0;
        for (int row = 0; row < count; ++row) {
            const double x = page.cols[A].cellForRow(row).value;
            const double y = page.cols[B].valueForRow(row).value;
            if (x == 0) {
                ++zeros;
                if (type != Tbn_REG_POWER)
                    QVERIFY2(tbnIsMissing(y), qPrintable(QString::number(y)));
                continue;
            }
            if (type != Tbn_REG_RECIP && x < 0)
                continue;
            QVERIFY(!tbnIsMissing(y));
            if (std::fabs(y - TabulonTwoColumnData::modelValue(type, a, b, 0, x)) > 1e-9)
                ++noisy;
            double u = type == Tbn_REG_RECIP ? 1 / x : std::log(x);
            double v = y;
            if (type == Tbn_REG_POWER) {
                if (!(y > 0))
                    continue;
                v = std::log(y);
            }
            n += 1;
            su += u;
            sv += v;
            suu += u * u;
            svv += v * v;
            suv += u * v;
        }
        // The range holds 0 on its grid, and this seed draws it.
        QVERIFY(zeros > 0);
        QVERIFY(noisy > n / 2); // scattered about the curve, not on it
        const double got = (n * suv - su * sv) / std::sqrt((n * suu - su * su) * (n * svv - sv * sv));
        QVERIFY2(std::fabs(std::fabs(got) - r) <= 0.02, qPrintable(QString::number(got)));
    }

    void generatorCountBounds()
    {
        Page page;
        page.two.generateBivariateData(0, 10, 1, 2, 0, Tbn_REG_LINEAR, 0.9, 0, &page.cols[A], &page.cols[B]);
        QCOMPARE(page.cols[A].rowCount(), 0);
        QCOMPARE(page.cols[B].rowCount(), 0);
        page.two.generateBivariateData(0, 10, 1, 2, 0, Tbn_REG_LINEAR, 1, 20000, &page.cols[A], &page.cols[B]);
        QCOMPARE(page.cols[A].rowCount(), 10000);
        page.two.generateBivariateData(0, 10, 1, 2, 0, Tbn_REG_LINEAR, 1, -5, &page.cols[C], &page.cols[B]);
        QCOMPARE(page.cols[C].rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRegression)
#include "tst_regression.moc"
