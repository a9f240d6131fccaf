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
    Page()
    {
        for (int i = 0; i < Tbn_COLUMN_COUNT; ++i)
            array[static_cast<std::size_t>(i)] = &columns[i];
        columns[Tbn_ROW_NUMBER_COLUMN].makeRowNumberColumn();
    }
    void fill(int column, const QVector<double> &values)
    {
        for (int r = 0; r < values.size(); ++r)
            columns[column].setText(r, QString::number(values.at(r), 'f', 10));
    }
    TabulonColumn3 columns[Tbn_COLUMN_COUNT];
    TbnColumnArray array{};
};

// Evaluates a formula at rows 0..rows-1 in order, as the data table does.
QVector<double> evaluateRows(TabulonEvaluate &ev, const QString &formula, Page &page, int rows)
{
    ev.setFormula(formula);
    ev.toPostfix();
    QVector<double> values;
    TabulonValue out;
    for (int r = 0; r < rows; ++r)
        values << ev.evaluateColumns(out, page.array, r, 25).value;
    return values;
}

double evaluateAt(const QString &formula, Page &page, int row = 0)
{
    TabulonEvaluate ev;
    return evaluateRows(ev, formula, page, row + 1).last();
}

const double M = Tbn_MISSING_VALUE;

} // namespace

class TestRowFunctions : public QObject
{
    Q_OBJECT
private slots:
    void elementary_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("tolerance");
        const double pi = 3.14159265358979323846;
        QTest::newRow("sin") << "SIN(P/2)" << 1.0 << 1e-15;
        QTest::newRow("cos") << "COS(0)" << 1.0 << 0.0;
        QTest::newRow("tan") << "TAN(P/4)" << 1.0 << 1e-15;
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
        QTest::newRow("gint -2.5") << "GINT(-2.5)" << -3.0 << 0.0;
        QTest::newRow("gint -3") << "GINT(-3)" << -3.0 << 0.0;
        QTest::newRow("exp") << "EXP(1)" << std::exp(1.0) << 1e-15;
        QTest::newRow("exp overflow") << "EXP(1000)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("ln") << "LN(P)" << std::log(pi) << 1e-15;
        QTest::newRow("ln 0") << "LN(0)" << -Tbn_CALC_ERROR << 0.0;
        QTest::newRow("log") << "LOG(1000)" << 3.0 << 1e-15;
        QTest::newRow("log -1") << "LOG(-1)" << -Tbn_CALC_ERROR << 0.0;
        QTest::newRow("sqrt") << "SQRT(2.25)" << 1.5 << 0.0;
        QTest::newRow("sr") << "SR(9)" << 3.0 << 0.0;
        QTest::newRow("sqrt -4") << "SQRT(-4)" << -Tbn_CALC_ERROR << 0.0;
        QTest::newRow("cosh") << "COSH(1)" << std::cosh(1.0) << 1e-15;
        QTest::newRow("cosh 201") << "COSH(201)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("sinh -200") << "SINH(-200)" << std::sinh(-200.0) << 1e-14;
        QTest::newRow("tanh") << "TANH(0.5)" << std::tanh(0.5) << 1e-15;
        QTest::newRow("tanh -201") << "TANH(-201)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("sec") << "SEC(0)" << 1.0 << 0.0;
        QTest::newRow("cosec 0") << "COSEC(0)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("cot 0") << "COT(0)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("cot") << "COT(P/4)" << 1.0 << 1e-15;
        QTest::newRow("fisher 0.5") << "FISHER(0.5)" << 0.5493061443340549 << 1e-15;
        QTest::newRow("fisher 1") << "FISHER(1)" << Tbn_CALC_ERROR << 0.0;
        QTest::newRow("normp") << "NORMP(0)" << 0.5 << 1e-12;
        QTest::newRow("normal") << "NORMAL(1.96)" << 0.9750021048517795 << 1e-7;
        QTest::newRow("normq") << "NORMQ(1.96)" << 0.0249978951482205 << 1e-7;
        QTest::newRow("normpdf") << "NORMPDF(0)" << 0.3989422804014327 << 1e-9;
        QTest::newRow("round 2.346,2") << "ROUND(2.346,2)" << 2.35 << 1e-15;
        QTest::newRow("round 2.5") << "ROUND(2.5,0)" << 3.0 << 0.0;
        QTest::newRow("round -2.5") << "ROUND(-2.5,0)" << -2.0 << 0.0;
        QTest::newRow("round to hundreds") << "ROUND(1234,-2)" << 1200.0 << 0.0;
        QTest::newRow("round 2.9 decimals") << "ROUND(1.2345,2.9)" << 1.23 << 1e-15;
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
        QVERIFY2(std::fabs(v - expected) <= tolerance * std::max(1.0, std::fabs(expected)),
                 qPrintable(formula + QStringLiteral(" = ") + QString::number(v, 'g', 17)));
    }

    void missingArguments()
    {
        Page page;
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
        Page page;
        page.fill(0, {2, 4, 4, 4, 5, 5, 7, 9});
        page.fill(1, {3, 3, 3});
        TabulonEvaluate ev;
        QCOMPARE(evaluateRows(ev, QStringLiteral("ZSCORE(A)"), page, 8),
                 (QVector<double>{-1.5, -0.5, -0.5, -0.5, 0, 0, 1, 2}));
        QCOMPARE(evaluateRows(ev, QStringLiteral("DEVIATION(A)"), page, 8),
                 (QVector<double>{-3, -1, -1, -1, 0, 0, 2, 4}));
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
        QCOMPARE(decile.at(4), 5.8);
        QCOMPARE(decile.last(), 10.0);
        const QVector<double> stanine = evaluateRows(ev, QStringLiteral("STANINE(A)"), page, 8);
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
        QTest::addColumn<int>("limit");
        QTest::newRow("inc") << "INC(10,2,5)" << QVector<double>{10, 12, 14, 16, 18, M} << 5;
        QTest::newRow("fibonacci") << "FIBONACCI(1,1,10)"
                                   << QVector<double>{1, 1, 2, 3, 5, 8, 13, 21, 34, 55, M} << 10;
        QTest::newRow("tribonacci") << "TRIBONACCI(0,0,1,6)" << QVector<double>{0, 0, 1, 1, 2, 4, M} << 6;
        QTest::newRow("triangular") << "TRIANGULAR(4)" << QVector<double>{1, 3, 6, 10, M} << 4;
        // A sum of 1e9 or more is not shown but the sequence goes on from it:
        // -1.5e9, 1.3e9, -2e8, 1.1e9 (hidden), 9e8, 2e9 (hidden)
        QTest::newRow("fibonacci past the limit")
            << "FIBONACCI(-1500000000,1300000000,6)"
            << QVector<double>{-1.5e9, 1.3e9, -2e8, M, 9e8, M} << 6;
        QTest::newRow("fractional count") << "INC(0,1,2.9)" << QVector<double>{0, 1, M} << 2;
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
        QCOMPARE(evaluateRows(ev, formula, page, expected.size()), expected);
        QCOMPARE(ev.rowLimit, limit);
    }

    // Generators draw from the evaluator's random streams in the order of the rows.
    void generatorsFollowTheStreams()
    {
        Page page;
        TabulonEvaluate ev;
        KvRandomStreams twin;
        ev.randomStreams.putSeed(4242);
        twin.putSeed(4242);

        const QVector<double> rand = evaluateRows(ev, QStringLiteral("RAND(3)"), page, 4);
        QCOMPARE(ev.rowLimit, 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(rand.at(r), twin.random());
        QCOMPARE(rand.at(3), M);
        twin.random(); // RAND draws at row 3 too

        const QVector<double> normal = evaluateRows(ev, QStringLiteral("RANDNORMAL(50,10,2)"), page, 2);
        for (int r = 0; r < 2; ++r)
            QCOMPARE(normal.at(r), std::floor(twin.normal(50, 10) * 100 + 0.5) / 100);

        // The negative binomial takes p as the chance of success: its failures are
        // drawn with 1 - p.
        const QVector<double> negative = evaluateRows(ev, QStringLiteral("RANDNEGBINOMIAL(4,0.9,3)"), page, 3);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(negative.at(r), 4.0 + twin.negBinomial(4, 0.1));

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
        QTest::addColumn<double>("low");  // every row lies in low..high
        QTest::addColumn<double>("high");
        QTest::newRow("bernoulli p > 1") << "RANDBERNOULLI(1.5,10)" << M << M;
        QTest::newRow("negbinomial r < 4") << "RANDNEGBINOMIAL(3,0.5,10)" << M << M;
        QTest::newRow("negbinomial r > 100") << "RANDNEGBINOMIAL(101,0.5,10)" << M << M;
        QTest::newRow("negbinomial p = 1") << "RANDNEGBINOMIAL(5,1,10)" << 5.0 << 5.0;
        QTest::newRow("poisson mean 0") << "RANDPOISSON(0,10)" << 0.0 << 0.0;
        QTest::newRow("poisson negative") << "RANDPOISSON(-1,10)" << M << M;
        QTest::newRow("geometric p = 1") << "RANDGEOMETRIC(1,10)" << 1.0 << 1.0;
        QTest::newRow("geometric p = 0") << "RANDGEOMETRIC(0,10)" << M << M;
        // Almost every count of failures saturates; the count of trials must not wrap.
        QTest::newRow("geometric tiny p") << "RANDGEOMETRIC(0.0000000001,10)" << 1.0 << double(INT_MAX);
        QTest::newRow("binomial certain") << "RANDBINOMIAL(10,1,10)" << 10.0 << 10.0;
        QTest::newRow("binomial p < 0") << "RANDBINOMIAL(10,-0.1,10)" << M << M;
        QTest::newRow("bernoulli") << "RANDBERNOULLI(0.5,10)" << 0.0 << 1.0;
        QTest::newRow("hypergeometric all") << "RANDHYPERGEOMETRIC(5,10,10,10)" << 5.0 << 5.0;
        QTest::newRow("hypergeometric too many draws") << "RANDHYPERGEOMETRIC(5,3,2,10)" << M << M;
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
        QCOMPARE(ev.rowLimit, 10);
        for (double v : values)
            QVERIFY2(v >= low && v <= high, qPrintable(formula + QStringLiteral(": ") + QString::number(v)));
        QCOMPARE(evaluateRows(ev, formula, page, 11).last(), M); // beyond the count
    }
};

QTEST_GUILESS_MAIN(TestRowFunctions)
#include "tst_rowfunctions.moc"
