// The data generator pages under a comma decimal point (this executable runs under
// de_DE): arguments are separated by ";", defaults with decimals are written with the
// comma, and every default formula, evaluated by the data table, fills its column.

#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "kvdatageneratordlg.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbngeneratorpages.h"
#include "tbnnumbertext.h"
#include "tbntablepage.h"

#include <cmath>

namespace {
using Page = TbnTest::TablePage;
// Spliced into both time series rows below as one argument. The formulas are compared as whole
// strings, so one zero more or less fails both rows.
const QString zeros(38, QLatin1Char('0'));
// Feeds defaultsEvaluated_data(), one row for each name. A page left out here loses its evaluation
// check silently, because formulas_data() keeps a list of its own.
const QStringList allPages = { "KvPageRandBetween", "KvPageRandBernoulli", "KvPageRandBinomial",
                               "KvPageRandHyperGeometric", "KvPageRandGeometric",
                               "KvPageRandNegBinomial", "KvPageRandPoisson", "KvPageRandNormal",
                               "KvPageRandUniform", "KvPageRandExponential",
                               "KvPageRandLogNormal", "KvPageRandChiSquared",
                               "KvPageRandBivariate", "KvPageRandTimeSeries", "KvPageRandDice" };
} // namespace

// QtTest pairs each test with the function of the same name ending in _data and runs it once for
// each row, fetching the columns by name. formulas() compares only the text a page writes;
// defaultsEvaluated() lets the table work that text out.
class TestGeneratorPagesComma : public QObject
{
    Q_OBJECT
private slots:
    void theLocaleHasADecimalComma()
    {
        // Runs first, as the first slot declared. The expected strings below are written for these
        // two separators, so under another locale this failure explains the ones that follow.
        const KvLocaleSeparators sep;
        QCOMPARE(sep.decimalPoint, QChar(','));
        QCOMPARE(sep.listSeparator, QChar(';'));
    }

    void formulas_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("formula");
        const QStringList none;
        QTest::newRow("between") << "KvPageRandBetween" << none << "randbetween(1;10;50)";
        QTest::newRow("bernoulli") << "KvPageRandBernoulli" << none << "randbernoulli(0,5;50)";
        // Typed text goes into the formula as it stands: 0.3 keeps its point, while the default
        // above is written 0,5.
        QTest::newRow("bernoulli typed") << "KvPageRandBernoulli" << QStringList({ "probability=0.3" })
                                         << "randbernoulli(0.3;50)";
        QTest::newRow("binomial") << "KvPageRandBinomial" << none << "randbinomial(10;0,5;50)";
        // Four different values make swapped arguments visible: population 20, success 7, drawn 4
        // and numberTrials 30 must come out as 4;20;7;30.
        QTest::newRow("hypergeometric order")
            << "KvPageRandHyperGeometric"
            << QStringList({ "population=20", "success=7", "drawn=4", "numberTrials=30" })
            << "randhypergeometric(4;20;7;30)";
        QTest::newRow("geometric") << "KvPageRandGeometric" << none << "randgeometric(0,5;50)";
        QTest::newRow("negative binomial") << "KvPageRandNegBinomial" << none << "randnegbinomial(10;0,5;50)";
        QTest::newRow("poisson") << "KvPageRandPoisson" << none << "randpoisson(2;50)";
        QTest::newRow("normal") << "KvPageRandNormal" << none << "round(randnormal(50;10;50);2)";
        QTest::newRow("normal dp -1") << "KvPageRandNormal" << QStringList({ "dp=-1" })
                                      << "round(randnormal(50;10;50);-1)";
        QTest::newRow("uniform") << "KvPageRandUniform" << none << "round(rand(50);2)";
        QTest::newRow("exponential") << "KvPageRandExponential" << none << "round(randexponential(0,5;50);2)";
        QTest::newRow("log normal") << "KvPageRandLogNormal" << none << "round(randlognormal(1;0,5;50);2)";
        QTest::newRow("chi squared") << "KvPageRandChiSquared" << none << "round(randchisquared(2;50);2)";
        QTest::newRow("bivariate") << "KvPageRandBivariate" << none << "bidatagen(1;0;10;1;1;0,1;0;0,9;30)";
        QTest::newRow("time series") << "KvPageRandTimeSeries" << none
                                     << "tsdgen(4;10;0,1;0,1;0;0,5;0,5;" + zeros + ";30)";
        // These two edits are in hundredths: 99 becomes 0,99 and 5 becomes 0,05, with the zero
        // after the comma kept. The other arguments stay as in the row above.
        QTest::newRow("time series sliders") << "KvPageRandTimeSeries" << QStringList({ "noise=99", "volatility=5" })
                                             << "tsdgen(4;10;0,1;0,1;0;0,99;0,05;" + zeros + ";30)";
        QTest::newRow("dice") << "KvPageRandDice" << none << "diceroll(6;6;0;0;0;0;50)";
    }

    void formulas()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, edits);
        QFETCH(QString, formula);
        auto p = TbnTest::makeGeneratorPage(page, -1);
        QVERIFY(p);
        // Edits must come before the formula is read. Rows without edits pass an empty list, for
        // which true is expected as well.
        QVERIFY(TbnTest::editGeneratorPage(p.get(), edits));
        QCOMPARE(p->getFormulaString(), formula);
    }

    // Each page's default formula, evaluated into a page, gives values in its first rows:
    // numbers (never all 0), rounded to the chosen decimals where the page rounds.
    void defaultsEvaluated_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("decimals"); // -1: whole numbers not required either
        for (const QString &p : allPages) {
            const bool rounded = p == "KvPageRandNormal" || p == "KvPageRandUniform"
                || p == "KvPageRandExponential" || p == "KvPageRandLogNormal"
                || p == "KvPageRandChiSquared";
            const bool whole = !rounded && p != "KvPageRandBivariate" && p != "KvPageRandTimeSeries";
            // Must match the count in the page's default formula, 30 or 50, because
            // defaultsEvaluated() also reads the cell just below the last filled one.
            const int rows = p == "KvPageRandBivariate" || p == "KvPageRandTimeSeries" ? 30 : 50;
            QTest::newRow(qPrintable(p)) << p << rows << (rounded ? 2 : whole ? 0 : -1);
        }
    }

    void defaultsEvaluated()
    {
        QFETCH(QString, page);
        QFETCH(int, rows);
        QFETCH(int, decimals);
        Page doc;
        TbnDataTable table;
        // The table works on doc through this pointer; doc is declared first and so is destroyed
        // after the table.
        table.setGraphic(&doc);
        // Column 2 comes back through getColumn() as the target of the formula, and the reads
        // below name it as 2 again; change them together.
        auto p = TbnTest::makeGeneratorPage(page, 2);
        const QString formula = p->getFormulaString();
        table.writeFormulaToColumn(p->getColumn(), formula, true);

        bool anyNonZero = false;
        for (int r = 0; r < rows; ++r) {
            const TabulonCell cell = doc.col(2).cellForRow(r);
            QVERIFY2(cell.value != Tbn_MISSING_VALUE,
                     qPrintable(QStringLiteral("%1 row %2: '%3'").arg(formula).arg(r).arg(cell.text)));
            if (decimals >= 0) {
                // With 2 decimals 48.37 scales to 4837 but for a tiny binary error, far below
                // 1e-6, while 48.375 gives 4837.5 and fails. With 0 decimals the factor is 1, so
                // the value itself must be whole.
                const double scaled = cell.value * std::pow(10.0, decimals);
                QVERIFY2(std::fabs(scaled - std::round(scaled)) < 1e-6,
                         qPrintable(QStringLiteral("%1 row %2: %3").arg(formula).arg(r).arg(cell.value)));
            }
            // The text is written with the locale's comma.
            QVERIFY(!cell.text.contains('.'));
            // A single 0 is a fair draw, for example from randbernoulli, but a column of nothing
            // else would pass the checks above. One other value in any row is enough.
            anyNonZero = anyNonZero || cell.value != 0;
        }
        QVERIFY2(anyNonZero, qPrintable(formula));
        // Rows count from 0, so this is the first cell after the filled ones; it must still be
        // empty.
        QCOMPARE(table.cellText(rows, 2), QString());
    }
};

QTEST_MAIN(TestGeneratorPagesComma)
#include "tst_generatorpages_comma.moc"
