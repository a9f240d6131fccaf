/*
 * Checks the formula evaluator's row functions: elementary mathematics, scores of a cell within
 * its column, recurrences and random generators. A formula is converted once and then evaluated
 * row by row from row 0 against a page of columns. One evaluator can take several formulas in
 * turn, its random streams running on from one to the next. After a run the tests also read the
 * row limit and the reason for missing values that the evaluator keeps. Generators are checked
 * against a twin stream with the same seed, by range, or by sample mean and spread.
 */
#include <QtTest>

#include <climits>
#include <cmath>

#include "kvrandomstreams.h"
#include "tabuloncolumn3.h"
#include "tabulonevaluate.h"

namespace {

// The 27 columns of a page: A..Z and the row-number column.
struct Page
{
    // Wires each pointer to the column of the same index, so the evaluator reaches through the
    // array the cells that a test sets in the columns.
    Page()
    {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            array[static_cast<std::size_t>(i)] = &columns[i];
        columns[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
    }
    // Writes values as text from row 0 down. Ten decimals are kept, so anything finer is rounded
    // away before the evaluator sees it. Rows past the end of the list are left as they were.
    void fill(int column, const QVector<double> &values)
    {
        for (int r = 0; r < values.size(); ++r)
            columns[column].setText(r, QString::number(values.at(r), 'f', 10));
    }
    TabulonColumn3 columns[Tbn_COLUMN_COUNT];
    // Points into this object's own columns. A copied Page would still point at the columns of the
    // original, so pass it by reference.
    TbnColumnArray array{};
};

// Evaluates a formula at rows 0..rows-1 in order, as the data table does.
QVector<double> evaluateRows(TabulonEvaluate &ev, const QString &formula, Page &page, int rows)
{
    // The formula is set and converted once per run. Doing this for each row would start the
    // formula afresh and lose what a recurrence or a row limit carries from one row to the next.
    ev.setFormula(formula);
    ev.toPostfix();
    QVector<double> values;
    TabulonValue out;
    for (int r = 0; r < rows; ++r)
        values << ev.evaluateColumns(out, page.array, r, 25).value;
    return values;
}

// Runs rows 0 to row on a fresh evaluator and returns the last value, so a function that depends
// on earlier rows has met them. With the default row 0 one row is evaluated, so last() has a value
// to return.
double evaluateAt(const QString &formula, Page &page, int row = 0)
{
    TabulonEvaluate ev;
    return evaluateRows(ev, formula, page, row + 1).last();
}

// An ordinary double, so a missing result can be tested with == and can also serve as both ends of
// a range.
const double M = Tbn_MISSING_VALUE;

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot without that ending, which then runs once per table row. The names must stay paired, and
// the strings given to addColumn must match the names and types in QFETCH.
class TestRowFunctions : public QObject
{
    Q_OBJECT
private slots:
    void elementary_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("expected");
        // Relative for expected values above 1 in magnitude and absolute below that. Zero demands
        // the exact double.
        QTest::addColumn<double>("tolerance");
        const double pi = 3.14159265358979323846;
        // P in a formula evaluates to pi, so P/2 is a right angle in radians.
        QTest::newRow("sin") << "SIN(P/2)" << 1.0 << 1e-15;
        QTest::newRow("cos") << "COS(0)" << 1.0 << 0.0;
        QTest::newRow("tan") << "TAN(P/4)" << 1.0 << 1e-15;
        // At and beyond the ends of the domain the expected result is this nine-decimal constant,
        // not the double nearest pi / 2. They differ by about 2e-10, which the zero tolerance
        // would reject.
        QTest::newRow("asin 1") << "ASIN(1)" << 1.570796327 << 0.0;
        QTest::newRow("asin -2") << "ASIN(-2)" << -1.570796327 << 0.0;
        QTest::newRow("asin 0.5") << "ASIN(0.5)" << pi / 6 << 1e-15;
        QTest::newRow("acos 0.5") << "ACOS(0.5)" << pi / 3 << 1e-15;
        QTest::newRow("acos -0.5") << "ACOS(-0.5)" << 2 * pi / 3 << 1e-15;
        QTest::newRow("acos -1") << "ACOS(-1)" << pi << 1e-15;
        QTest::newRow("acos 1") << "ACOS(1)" << 0.0 << 0.0;
        QTest::newRow("acos 0") << "ACOS(0)" << pi / 2 << 1e-15;
        QTest::newRow("atan") << "ATAN(1)" << pi / 4 << 1e-15;
        QTest::newRow("abs") << "ABS(-3.5)" << 3.5 << 0.0;
        QTest::newRow("gint 2.7") << "GINT(2.7)" << 2.0 << 0.0;
        // Rounds towards minus infinity, not towards zero: -2.5 gives -3, while the whole number
        // -3 stays as it is.
        QTest::newRow("gint -2.5") << "GINT(-2.5)" << -3.0 << 0.0;
        QTest::newRow("gint -3") << "GINT(-3)" << -3.0 << 0.0;
        QTest::newRow("exp") << "EXP(1)" << std::exp(1.0) << 1e-15;
        QTest::newRow("exp overflow") << "EXP(1000)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("ln") << "LN(P)" << std::log(pi) << 1e-15;
        // The sign tells the errors apart: LN, LOG and SQRT outside their domain give the negative
        // error value, while the overflow of EXP gives the positive one.
        QTest::newRow("ln 0") << "LN(0)" << -Tbn_CALC_ERROR << 0.0;
        QTest::newRow("log") << "LOG(1000)" << 3.0 << 1e-15;
        QTest::newRow("log -1") << "LOG(-1)" << -Tbn_CALC_ERROR << 0.0;
        QTest::newRow("sqrt") << "SQRT(2.25)" << 1.5 << 0.0;
        QTest::newRow("sr") << "SR(9)" << 3.0 << 0.0;
        QTest::newRow("sqrt -4") << "SQRT(-4)" << -Tbn_CALC_ERROR << 0.0;
        QTest::newRow("cosh") << "COSH(1)" << std::cosh(1.0) << 1e-15;
        // The hyperbolic functions give the error value at a magnitude of 201 although cosh(201)
        // still fits a double. SINH(-200) below is still calculated.
        QTest::newRow("cosh 201") << "COSH(201)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("sinh -200") << "SINH(-200)" << std::sinh(-200.0) << 1e-14;
        QTest::newRow("tanh") << "TANH(0.5)" << std::tanh(0.5) << 1e-15;
        QTest::newRow("tanh -201") << "TANH(-201)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("sec") << "SEC(0)" << 1.0 << 0.0;
        QTest::newRow("cosec 0") << "COSEC(0)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("cot 0") << "COT(0)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("cot") << "COT(P/4)" << 1.0 << 1e-15;
        // Half the logarithm of (1 + r) / (1 - r): for 0.5 that is ln(3) / 2 = 0.5493. At 1 the
        // divisor is zero, hence the error value in the next row.
        QTest::newRow("fisher 0.5") << "FISHER(0.5)" << 0.5493061443340549 << 1e-15;
        QTest::newRow("fisher 1") << "FISHER(1)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("normp") << "NORMP(0)" << 0.5 << 1e-12;
        QTest::newRow("normal") << "NORMAL(1.96)" << 0.9750021048517795 << 1e-7;
        QTest::newRow("normq") << "NORMQ(1.96)" << 0.0249978951482205 << 1e-7;
        QTest::newRow("normpdf") << "NORMPDF(0)" << 0.3989422804014327 << 1e-9;
        QTest::newRow("round 2.346,2") << "ROUND(2.346,2)" << 2.35 << 1e-15;
        QTest::newRow("round 2.5") << "ROUND(2.5,0)" << 3.0 << 0.0;
        // Halves go up, not away from zero: 2.5 becomes 3 but -2.5 becomes -2.
        QTest::newRow("round -2.5") << "ROUND(-2.5,0)" << -2.0 << 0.0;
        QTest::newRow("round to hundreds") << "ROUND(1234,-2)" << 1200.0 << 0.0;
        // The number of decimals is cut, not rounded: 2.9 counts as 2 and gives 1.23. Three
        // decimals would keep a further digit.
        QTest::newRow("round 2.9 decimals") << "ROUND(1.2345,2.9)" << 1.23 << 1e-15;
        // Ten to the power 400 is beyond a double, so scaling by it cannot work. The value must
        // come back unchanged here, and as zero for -400 decimals.
        QTest::newRow("round huge decimals") << "ROUND(1.25,400)" << 1.25 << 0.0;
        QTest::newRow("round tiny decimals") << "ROUND(1.25,-400)" << 0.0 << 0.0;
    }

    void elementary()
    {
        QFETCH(QString, formula);
        QFETCH(double, expected);
        QFETCH(double, tolerance);
        Page page;
        const double v = evaluateAt(formula, page);
        // The scale never falls below 1, so an expected value of 0 still leaves room for the
        // tolerance.
        QVERIFY2(std::fabs(v - expected) <= tolerance * std::max(1.0, std::fabs(expected)),
                 qPrintable(formula + QStringLiteral(" = ") + QString::number(v, 'g', 17)));
    }

    void missingArguments()
    {
        Page page;
        // Only row 1 of column A is filled. Row 0 stays empty, and an empty cell must make the
        // whole function missing instead of counting as zero.
        page.columns[0].setText(1, QStringLiteral("2.345"));
        QCOMPARE(evaluateAt(QStringLiteral("SIN(A)"), page, 0), M);
        QCOMPARE(evaluateAt(QStringLiteral("ROUND(A,1)"), page, 0), M);
        QCOMPARE(evaluateAt(QStringLiteral("ROUND(A,1)"), page, 1), 2.3);
        // Only the decimals: the value comes from column A.
        QCOMPARE(evaluateAt(QStringLiteral("ROUND(2)"), page, 1), 2.35);
    }

    // A = 2,4,4,4,5,5,7,9: mean 5, population SD 2.
    void cellAgainstItsColumn()
    {
        // Column A has the spread described above. Column B holds three equal values, so its
        // standard deviation is 0 and a score would divide by it.
        Page page;
        page.fill(0, {2, 4, 4, 4, 5, 5, 7, 9});
        page.fill(1, {3, 3, 3});
        TabulonEvaluate ev;
        QCOMPARE(evaluateRows(ev, QStringLiteral("ZSCORE(A)"), page, 8),
                 (QVector<double>{-1.5, -0.5, -0.5, -0.5, 0, 0, 1, 2}));
        QCOMPARE(evaluateRows(ev, QStringLiteral("DEVIATION(A)"), page, 8),
                 (QVector<double>{-3, -1, -1, -1, 0, 0, 2, 4}));
        // The score is moved to mean 50 and SD 10: the last cell, 9, scores 2 and gives 50 + 2 *
        // 10 = 70. The first scores -1.5 and gives 35 under the other spelling.
        QCOMPARE(evaluateRows(ev, QStringLiteral("STANDARDISE(A,50,10)"), page, 8).last(), 70.0);
        QCOMPARE(evaluateRows(ev, QStringLiteral("STANDARDIZE(A,50,10)"), page, 1).last(), 35.0);
        // Not a column, or a column without spread: no score.
        QCOMPARE(evaluateAt(QStringLiteral("ZSCORE(2)"), page), M);
        QCOMPARE(evaluateAt(QStringLiteral("ZSCORE(B)"), page), M);
        QCOMPARE(evaluateAt(QStringLiteral("STANDARDIZE(B,50,10)"), page), M);

        // Interpolated percentiles: P_i at rank 7i/100; 5 is first reached at i = 58.
        const QVector<double> percentile = evaluateRows(ev, QStringLiteral("PERCENTILE(A)"), page, 8);
        QCOMPARE(percentile.first(), 0.0);
        QCOMPARE(percentile.at(4), 58.0);
        QCOMPARE(percentile.last(), 100.0);
        const QVector<double> decile = evaluateRows(ev, QStringLiteral("DECILE(A)"), page, 8);
        // A tenth of the percentile, with its fraction kept: 58 becomes 5.8.
        QCOMPARE(decile.at(4), 5.8);
        QCOMPARE(decile.last(), 10.0);
        const QVector<double> stanine = evaluateRows(ev, QStringLiteral("STANINE(A)"), page, 8);
        // The smallest value equals P0 and so exceeds no cut point, yet the lowest stanine is 1,
        // not 0.
        QCOMPARE(stanine.first(), 1.0);
        QCOMPARE(stanine.last(), 9.0);
        // 5 exceeds P0 = 2, P4 = 2.56, P11 = 3.54, P23 = 4, P40 = 4 but not P60 = 5
        QCOMPARE(stanine.at(4), 5.0);
        // The row-number column is no column for percentiles.
        QCOMPARE(evaluateAt(QStringLiteral("PERCENTILE(@)"), page), M);
    }

    void sequences_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QVector<double>>("expected");
        // The rowLimit expected after the run: the count as the evaluator has cut or clamped it.
        QTest::addColumn<int>("limit");
        // Row r holds 10 + 2r. The list is one longer than the count, so the final M checks the
        // first row past the end.
        QTest::newRow("inc") << "INC(10,2,5)" << QVector<double>{10, 12, 14, 16, 18, M} << 5;
        QTest::newRow("fibonacci") << "FIBONACCI(1,1,10)"
                                   << QVector<double>{1, 1, 2, 3, 5, 8, 13, 21, 34, 55, M} << 10;
        // Each term from the fourth on is the sum of the three before it: 0 + 0 + 1 = 1, 0 + 1 + 1
        // = 2, 1 + 1 + 2 = 4.
        QTest::newRow("tribonacci") << "TRIBONACCI(0,0,1,6)" << QVector<double>{0, 0, 1, 1, 2, 4, M} << 6;
        QTest::newRow("triangular") << "TRIANGULAR(4)" << QVector<double>{1, 3, 6, 10, M} << 4;
        // A sum of 1e9 or more is not shown but the sequence goes on from it:
        // -1.5e9, 1.3e9, -2e8, 1.1e9 (hidden), 9e8, 2e9 (hidden)
        QTest::newRow("fibonacci past the limit")
            << "FIBONACCI(-1500000000,1300000000,6)"
            << QVector<double>{-1.5e9, 1.3e9, -2e8, M, 9e8, M} << 6;
        QTest::newRow("fractional count") << "INC(0,1,2.9)" << QVector<double>{0, 1, M} << 2;
        // A count of a billion is held to 10000 rows. Two expected values suffice, as the limit
        // itself is compared.
        QTest::newRow("count clamped") << "TRIANGULAR(1000000000)" << QVector<double>{1, 3} << 10000;
        QTest::newRow("negative count") << "INC(0,1,-3)" << QVector<double>{M, M} << 0;
    }

    void sequences()
    {
        QFETCH(QString, formula);
        QFETCH(QVector<double>, expected);
        QFETCH(int, limit);
        Page page;
        TabulonEvaluate ev;
        // The length of the expected list decides how many rows are evaluated.
        QCOMPARE(evaluateRows(ev, formula, page, expected.size()), expected);
        QCOMPARE(ev.rowLimit, limit);
    }

    // Generators draw from the evaluator's random streams in the order of the rows.
    void generatorsFollowTheStreams()
    {
        Page page;
        TabulonEvaluate ev;
        KvRandomStreams twin;
        // Both sides start from one seed, and from here on the twin must repeat every draw of the
        // evaluator in the same order. One draw more or less on either side would shift all the
        // comparisons that follow, so the blocks below cannot be reordered on one side only.
        ev.randomStreams.putSeed(4242);
        twin.putSeed(4242);

        const QVector<double> rand = evaluateRows(ev, QStringLiteral("RAND(3)"), page, 4);
        QCOMPARE(ev.rowLimit, 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(rand.at(r), twin.random());
        QCOMPARE(rand.at(3), M);
        twin.random(); // RAND draws at row 3 too

        const QVector<double> normal = evaluateRows(ev, QStringLiteral("RANDNORMAL(50,10,2)"), page, 2);
        // The generator rounds its value to two decimals, halves up, so the twin's raw draw is
        // rounded the same way before comparing.
        for (int r = 0; r < 2; ++r)
            QCOMPARE(normal.at(r), std::floor(twin.normal(50, 10) * 100 + 0.5) / 100);

        // The negative binomial takes p as the chance of success: its failures are
        // drawn with 1 - p.
        const QVector<double> negative = evaluateRows(ev, QStringLiteral("RANDNEGBINOMIAL(4,0.9,3)"), page, 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(negative.at(r), 4.0 + twin.negBinomial(4, 0.1));

        // The twin is given the chance of failure, 1 - 0.25 = 0.75, and counts the failures before
        // the first success. The 1 added is the successful trial itself.
        const QVector<double> geometric = evaluateRows(ev, QStringLiteral("RANDGEOMETRIC(0.25,3)"), page, 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(geometric.at(r), twin.geometric(0.75) + 1.0);

        const QVector<double> between = evaluateRows(ev, QStringLiteral("RANDBETWEEN(1,6,3)"), page, 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(between.at(r), double(twin.equilikely(1, 6)));
    }

    void generatorConditions_data()
    {
        QTest::addColumn<QString>("formula");
        // With M at both ends the range check becomes equality, so such a row demands a missing
        // value everywhere.
        QTest::addColumn<double>("low");  // every row lies in low..high
        QTest::addColumn<double>("high");
        QTest::newRow("bernoulli p > 1") << "RANDBERNOULLI(1.5,10)" << M << M;
        QTest::newRow("negbinomial r < 4") << "RANDNEGBINOMIAL(3,0.5,10)" << M << M;
        QTest::newRow("negbinomial r > 100") << "RANDNEGBINOMIAL(101,0.5,10)" << M << M;
        // With certain success there are no failures, so the total is exactly the 5 successes
        // asked for.
        QTest::newRow("negbinomial p = 1") << "RANDNEGBINOMIAL(5,1,10)" << 5.0 << 5.0;
        QTest::newRow("poisson mean 0") << "RANDPOISSON(0,10)" << 0.0 << 0.0;
        QTest::newRow("poisson negative") << "RANDPOISSON(-1,10)" << M << M;
        QTest::newRow("geometric p = 1") << "RANDGEOMETRIC(1,10)" << 1.0 << 1.0;
        QTest::newRow("geometric p = 0") << "RANDGEOMETRIC(0,10)" << M << M;
        // The waits run to about 21.5 / p (the longest a draw of the stream gives).
        QTest::newRow("geometric tiny p") << "RANDGEOMETRIC(0.0000000001,10)" << 1.0 << 2.2e11;
        QTest::newRow("binomial certain") << "RANDBINOMIAL(10,1,10)" << 10.0 << 10.0;
        QTest::newRow("binomial p < 0") << "RANDBINOMIAL(10,-0.1,10)" << M << M;
        QTest::newRow("bernoulli") << "RANDBERNOULLI(0.5,10)" << 0.0 << 1.0;
        // Five draws from 10 items that are all successes can only give 5. In the next row 5 draws
        // from 3 items are impossible.
        QTest::newRow("hypergeometric all") << "RANDHYPERGEOMETRIC(5,10,10,10)" << 5.0 << 5.0;
        QTest::newRow("hypergeometric too many draws") << "RANDHYPERGEOMETRIC(5,3,2,10)" << M << M;
        // A die with 0 faces is left out, so two dice of six remain and the sum lies from 2 to 12.
        QTest::newRow("dice") << "DICEROLL(6,6,0,0,0,0,10)" << 2.0 << 12.0;
        QTest::newRow("exponential mean 0") << "RANDEXPONENTIAL(0,10)" << M << M;
        QTest::newRow("exponential") << "RANDEXPONENTIAL(2,10)" << 0.0 << 1e9;
        QTest::newRow("lognormal b 0") << "RANDLOGNORMAL(0,0,10)" << M << M;
        QTest::newRow("chi-squared df 0") << "RANDCHISQUARED(0.5,10)" << M << M;
        QTest::newRow("chi-squared") << "RANDCHISQUARED(3,10)" << 0.0 << 1e9;
        QTest::newRow("student df 0") << "RANDSTUDENT(0,10)" << M << M;
        QTest::newRow("between") << "RANDBETWEEN(-2,2,10)" << -2.0 << 2.0;
    }

    void generatorConditions()
    {
        QFETCH(QString, formula);
        QFETCH(double, low);
        QFETCH(double, high);
        Page page;
        TabulonEvaluate ev;
        ev.randomStreams.putSeed(99);
        const QVector<double> values = evaluateRows(ev, formula, page, 10);
        // The limit comes from the count even where the other arguments are refused and no row has
        // a value.
        QCOMPARE(ev.rowLimit, 10);
        for (double v : values)
            QVERIFY2(v >= low && v <= high, qPrintable(formula + QStringLiteral(": ") + QString::number(v)));
        // Setting the formula again restarts at row 0. The eleventh row, index 10, is the first
        // past the count.
        QCOMPARE(evaluateRows(ev, formula, page, 11).last(), M); // beyond the count
    }

    // Sizes above 10000 are drawn as asked, not cut: the mean and the standard
    // deviation of the values lie within four standard errors of the distribution's
    // (the mean's error sd / sqrt(n), the sd's about sd / sqrt(2n)).
    void drawsAtLargeSizes_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sd");
        // binomial: n p and sqrt(n p (1 - p))
        QTest::newRow("binomial 12000") << "RANDBINOMIAL(12000,0.5,1000)" << 1000 << 6000.0 << std::sqrt(3000.0);
        QTest::newRow("binomial 20000") << "RANDBINOMIAL(20000,0.5,1000)" << 1000 << 10000.0 << std::sqrt(5000.0);
        QTest::newRow("binomial a billion") << "RANDBINOMIAL(1000000000,0.3,1000)" << 1000 << 3e8 << std::sqrt(2.1e8);
        // hypergeometric: n m / N and sqrt(n (m/N) (1 - m/N) (N - n) / (N - 1))
        QTest::newRow("hypergeometric 10 of 50000")
            << "RANDHYPERGEOMETRIC(10,50000,20000,1000)" << 1000 << 4.0 << std::sqrt(2.4 * 49990.0 / 49999.0);
        QTest::newRow("hypergeometric 10 of 12000")
            << "RANDHYPERGEOMETRIC(10,12000,6000,1000)" << 1000 << 5.0 << std::sqrt(2.5 * 11990.0 / 11999.0);
        QTest::newRow("hypergeometric 20000 of 100000")
            << "RANDHYPERGEOMETRIC(20000,100000,30000,1000)" << 1000 << 6000.0 << std::sqrt(4200.0 * 80000.0 / 99999.0);
        QTest::newRow("hypergeometric 60000 of 100000, successes the majority")
            << "RANDHYPERGEOMETRIC(60000,100000,70000,1000)" << 1000 << 42000.0 << std::sqrt(12600.0 * 40000.0 / 99999.0);
        // chi-squared: k and sqrt(2k)
        QTest::newRow("chi-squared 12000") << "RANDCHISQUARED(12000,200)" << 200 << 12000.0 << std::sqrt(24000.0);
        // Poisson: m and sqrt(m)
        QTest::newRow("poisson 20000") << "RANDPOISSON(20000,200)" << 200 << 20000.0 << std::sqrt(20000.0);
        QTest::newRow("poisson 500 million") << "RANDPOISSON(500000000,1000)" << 1000 << 5e8 << std::sqrt(5e8);
        // one die of f faces: (f + 1) / 2 and sqrt((f^2 - 1) / 12)
        QTest::newRow("die of 20000 faces") << "DICEROLL(20000,0,0,0,0,0,1000)" << 1000 << 10000.5
                                             << std::sqrt((20000.0 * 20000.0 - 1) / 12);
    }

    void drawsAtLargeSizes()
    {
        QFETCH(QString, formula);
        QFETCH(int, rows);
        QFETCH(double, mean);
        QFETCH(double, sd);
        Page page;
        TabulonEvaluate ev;
        // A fixed seed makes the sample, and so the outcome, repeatable. With another seed, or
        // another order of draws in the generators, a correct distribution could now and then fall
        // outside four standard errors.
        ev.randomStreams.putSeed(20261217);
        const QVector<double> values = evaluateRows(ev, formula, page, rows);
        QCOMPARE(ev.rowLimit, rows);
        QCOMPARE(ev.noValueReason, QString());
        double sum = 0;
        for (double v : values) {
            // A missing value is a plain number and would silently distort the sum, so it is ruled
            // out first.
            QVERIFY(v != M);
            sum += v;
        }
        const double m = sum / rows;
        // The deviations are taken from the sample's own mean, which needs a second pass and the
        // divisor rows - 1 below.
        double squares = 0;
        for (double v : values)
            squares += (v - m) * (v - m);
        const double s = std::sqrt(squares / (rows - 1));
        // For the binomial of 12000 the SD is 54.77, so the mean may be off by less than 4 * 54.77
        // / sqrt(1000), about 6.9, and the SD on the next line by less than about 4.9.
        QVERIFY2(std::fabs(m - mean) < 4 * sd / std::sqrt(double(rows)), qPrintable(QString("mean %1").arg(m, 0, 'f', 3)));
        QVERIFY2(std::fabs(s - sd) < 4 * sd / std::sqrt(2.0 * rows), qPrintable(QString("sd %1").arg(s, 0, 'f', 3)));
    }

    // Draws whose values pass the int range keep their distribution: nothing is cut to
    // 2147483647. The mean lies within four standard errors of the distribution's.
    void drawsPastTheIntRange_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sd");
        // geometric trials: 1 / p and sqrt(1 - p) / p
        QTest::newRow("geometric p 1e-9") << "RANDGEOMETRIC(0.000000001,10000)" << 1e9 << std::sqrt(1 - 1e-9) / 1e-9;
        QTest::newRow("geometric p 2e-10") << "RANDGEOMETRIC(0.0000000002,10000)" << 5e9 << std::sqrt(1 - 2e-10) / 2e-10;
        // 1 - p is 1 in a double: the chance of success must not be lost to rounding.
        QTest::newRow("geometric p 1e-20")
            << "RANDGEOMETRIC(0.00000000000000000001,10000)" << 1e20 << 1e20;
        // k dice of f faces: k (f + 1) / 2 and sqrt(k (f^2 - 1) / 12)
        const double f = 1e9;
        // The mean, about 1.5e9, is still within int, but sums reach 3e9. Cutting them would pull
        // the mean down.
        QTest::newRow("three dice of a billion faces") << "DICEROLL(1000000000,1000000000,1000000000,0,0,0,10000)"
                                                       << 3 * (f + 1) / 2 << std::sqrt(3 * (f * f - 1) / 12);
        QTest::newRow("six dice of a billion faces")
            << "DICEROLL(1000000000,1000000000,1000000000,1000000000,1000000000,1000000000,10000)"
            << 6 * (f + 1) / 2 << std::sqrt(6 * (f * f - 1) / 12);
    }

    void drawsPastTheIntRange()
    {
        QFETCH(QString, formula);
        QFETCH(double, mean);
        QFETCH(double, sd);
        Page page;
        TabulonEvaluate ev;
        ev.randomStreams.putSeed(1390019);
        const int rows = 10000;
        const QVector<double> values = evaluateRows(ev, formula, page, rows);
        QCOMPARE(ev.noValueReason, QString());
        double sum = 0;
        double largest = 0;
        for (double v : values) {
            QVERIFY(v != M);
            // A value cut to the int range would land exactly on this number.
            QVERIFY2(v != double(INT_MAX), qPrintable(formula));
            // Counts and sums of dice are whole and at least 1. For the waits around 1e20 the
            // whole-number half holds by itself, since doubles that large have no fraction.
            QVERIFY(v >= 1 && v == std::trunc(v));
            sum += v;
            largest = std::max(largest, v);
        }
        const double m = sum / rows;
        QVERIFY2(std::fabs(m - mean) < 4 * sd / std::sqrt(double(rows)), qPrintable(QString("mean %1").arg(m, 0, 'g', 10)));
        // Proves that the sample did pass the int range. Without it a case whose draws all stayed
        // small would say nothing about cutting.
        QVERIFY(largest > double(INT_MAX));
    }

    // Sizes beyond those drawn exactly are refused, never cut: no row gets a value and
    // the evaluator says why.
    void sizesBeyondTheLargestAreRefused_data()
    {
        QTest::addColumn<QString>("formula");
        // Only a part of the message, matched by contains(), so the wording around it may change.
        QTest::addColumn<QString>("reason");
        QTest::newRow("binomial") << "RANDBINOMIAL(1500000000,0.5,10)" << "attempts must be at most 1000000000";
        QTest::newRow("hypergeometric") << "RANDHYPERGEOMETRIC(10,3000000000,5,10)" << "items must be at most 1000000000";
        QTest::newRow("poisson") << "RANDPOISSON(2000000000,10)" << "from 0 to 1000000000";
        QTest::newRow("chi-squared") << "RANDCHISQUARED(2000000000,10)" << "from 1 to 1000000000";
        QTest::newRow("die") << "DICEROLL(6,2000000000,0,0,0,0,10)" << "at most 1000000000 faces";
        QTest::newRow("between") << "RANDBETWEEN(1,3000000000,10)" << "from -1000000000 to 1000000000";
        QTest::newRow("probability") << "RANDBERNOULLI(1.5,10)" << "probability of success must lie from 0 to 1";
        // A count of 0 is refused with a reason as well, although the other argument is valid.
        QTest::newRow("no values") << "RANDPOISSON(3,0)" << "at least 1";
        // A wait beyond the largest double is no count at all.
        QTest::newRow("geometric p 1e-320")
            << QStringLiteral("RANDGEOMETRIC(0.%1,10)").arg(QString(319, QLatin1Char('0')) + QLatin1Char('1'))
            << "too small to draw from";
    }

    void sizesBeyondTheLargestAreRefused()
    {
        QFETCH(QString, formula);
        QFETCH(QString, reason);
        Page page;
        TabulonEvaluate ev;
        // The evaluator keeps its reason after the last row, so it can be read once the loop has
        // found every row missing.
        for (double v : evaluateRows(ev, formula, page, 10))
            QCOMPARE(v, M);
        QVERIFY2(ev.noValueReason.contains(reason), qPrintable(ev.noValueReason));
        // A new formula starts without a reason.
        evaluateRows(ev, QStringLiteral("RANDPOISSON(3,10)"), page, 10);
        QCOMPARE(ev.noValueReason, QString());
    }

    // The equally likely, Bernoulli and binomial draws compare the row with the count
    // itself, so 2.5 gives the rows 0 to 2; the others cut it to 2 first.
    void fractionalCounts_data()
    {
        QTest::addColumn<QString>("formula");
        // The number of leading rows that have a value, which must also be the rowLimit reported.
        QTest::addColumn<int>("rows");
        QTest::newRow("equally likely") << "RANDBETWEEN(1,6,2.5)" << 3;
        QTest::newRow("bernoulli") << "RANDBERNOULLI(0.5,2.5)" << 3;
        QTest::newRow("binomial") << "RANDBINOMIAL(10,0.5,2.5)" << 3;
        // Row 2 is below 2.01, so even a slight excess adds a row. With a whole 3 in the next
        // case, row 3 is not below the count and the limit stays 3.
        QTest::newRow("binomial just above") << "RANDBINOMIAL(10,0.5,2.01)" << 3;
        QTest::newRow("binomial whole") << "RANDBINOMIAL(10,0.5,3)" << 3;
        // Row 0 is below 0.5 and gets a value. Cutting the count first would leave no rows. With
        // -0.5 not even row 0 qualifies.
        QTest::newRow("bernoulli below 1") << "RANDBERNOULLI(0.5,0.5)" << 1;
        QTest::newRow("bernoulli negative") << "RANDBERNOULLI(0.5,-0.5)" << 0;
        QTest::newRow("hypergeometric") << "RANDHYPERGEOMETRIC(5,10,5,2.5)" << 2;
        QTest::newRow("geometric") << "RANDGEOMETRIC(0.5,2.5)" << 2;
        QTest::newRow("negative binomial") << "RANDNEGBINOMIAL(10,0.5,2.5)" << 2;
        QTest::newRow("poisson") << "RANDPOISSON(2,2.5)" << 2;
    }

    void fractionalCounts()
    {
        QFETCH(QString, formula);
        QFETCH(int, rows);
        Page page;
        TabulonEvaluate ev;
        // Five rows go past the largest limit in the table, so the missing rows after the end are
        // checked too.
        const QVector<double> values = evaluateRows(ev, formula, page, 5);
        QCOMPARE(ev.rowLimit, rows);
        for (int r = 0; r < 5; ++r)
            QVERIFY2((values.at(r) != M) == (r < rows), qPrintable(QString("row %1").arg(r)));
    }
};

// Runs the tests without a graphical application. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRowFunctions)
#include "tst_rowfunctions.moc"
