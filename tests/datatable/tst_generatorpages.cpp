/*
 * Checks the random-data pages on three levels: a page built alone, the dialog that holds the
 * pages, and the data table that runs the dialog. A page built alone gets text edits in its
 * fields, and the formula text and target column it then reports are compared with literals. The
 * dialog is checked for the page it starts on and for its list of titles. At the table level a
 * scripted answer replaces the user, and the cells and undo steps are read back. Functions ending
 * in _data supply rows to the function of the same name, and each row builds its own page or
 * dialog, so no row depends on an earlier one.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QListWidget>
#include "kvundo.h"
#include <QSpinBox>

#include "kvdatageneratordlg.h"
#include "kvpagerandbivariate.h"
#include "kvpagerandice.h"
#include "kvpagerandistributions.h"
#include "kvpagerandtimeseries.h"
#include "tabulondata3.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbngeneratorpages.h"
#include "tbntablepage.h"

// The distribution, bivariate and time-series pages of the data generator dialog with
// "." as the decimal point: their forms, their formulas and what the data table makes
// of them.

namespace {

using Page = TbnTest::TablePage;

// The expected time-series formulas carry this text as their argument before the count. Building
// it from a length keeps the 38 characters countable, where a typed-out literal could lose one
// unnoticed.
const QString zeros(38, QLatin1Char('0'));

template <typename T>
T *pageOf(KvDataGeneratorDlg &dialog)
{
    for (KvPropertiesPage *p : dialog.pages()) {
        if (auto *page = qobject_cast<T *>(p))
            return page;
    }
    return nullptr;
}

QString text(QWidget *page, const char *name)
{
    if (auto *l = page->findChild<QLabel *>(QLatin1String(name)))
        return l->text();
    if (auto *e = page->findChild<QLineEdit *>(QLatin1String(name)))
        return e->text();
    return QStringLiteral("<none>");
}

} // namespace

// QtTest runs the private slots as tests. Each QFETCH must repeat the name and type of an
// addColumn in the matching _data function, so a changed column has to be changed in both places.
class TestGeneratorPages : public QObject
{
    Q_OBJECT
private slots:
    // Page x field edits -> formula and target column.
    void formulas_data()
    {
        QTest::addColumn<QString>("page");
        // The column offered to the page, counted from 0 for A. With -1 no column is offered, and
        // the rows below then expect the target 0.
        QTest::addColumn<int>("proposed");
        // Each edit is "field=value", where the field is a widget's object name. The equation
        // texts contain further "=" signs, so only the first one separates the two parts.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("column");

        const QStringList none;
        QTest::newRow("between") << "KvPageRandBetween" << -1 << none << "randbetween(1,10,50)" << 0;
        QTest::newRow("bernoulli") << "KvPageRandBernoulli" << 3 << none << "randbernoulli(0.5,50)" << 3;
        QTest::newRow("binomial") << "KvPageRandBinomial" << -1 << none << "randbinomial(10,0.5,50)" << 0;
        QTest::newRow("hypergeometric") << "KvPageRandHyperGeometric" << -1 << none << "randhypergeometric(5,10,5,50)" << 0;
        // The formula takes the number drawn first, then the population, the successes and the
        // count. By default drawn and success are both 5, so exchanging them would go unseen; the
        // four different numbers 4, 20, 7, 30 show the order.
        QTest::newRow("hypergeometric order")
            << "KvPageRandHyperGeometric" << -1
            << QStringList({ "population=20", "success=7", "drawn=4", "numberTrials=30" })
            << "randhypergeometric(4,20,7,30)" << 0;
        QTest::newRow("geometric") << "KvPageRandGeometric" << -1 << none << "randgeometric(0.5,50)" << 0;
        QTest::newRow("negative binomial") << "KvPageRandNegBinomial" << -1 << none << "randnegbinomial(10,0.5,50)" << 0;
        QTest::newRow("poisson") << "KvPageRandPoisson" << 25 << none << "randpoisson(2,50)" << 25;
        // Field text goes into the formula untrimmed: the blanks around 0.3 are still there in the
        // expected text.
        QTest::newRow("bernoulli blanks") << "KvPageRandBernoulli" << -1 << QStringList({ "probability= 0.3 " })
                                          << "randbernoulli( 0.3 ,50)" << 0;
        // An empty field leaves an empty argument and keeps its comma, so the arguments after it
        // do not move up.
        QTest::newRow("bernoulli empty") << "KvPageRandBernoulli" << -1 << QStringList({ "probability=" })
                                         << "randbernoulli(,50)" << 0;
        // A column chosen in the form wins over the proposed one: C (2) is offered, F is chosen,
        // and the target is 5.
        QTest::newRow("between other column") << "KvPageRandBetween" << 2 << QStringList({ "columnReference=F", "high=6" })
                                              << "randbetween(1,6,50)" << 5;
        // The pages for continuous distributions wrap their call in round(), with the decimals box
        // as the second argument. The count stays inside the inner call, before the decimals.
        QTest::newRow("normal") << "KvPageRandNormal" << -1 << none << "round(randnormal(50,10,50),2)" << 0;
        QTest::newRow("normal blanks") << "KvPageRandNormal" << -1 << QStringList({ "mean= 5" })
                                       << "round(randnormal( 5,10,50),2)" << 0;
        QTest::newRow("normal no count") << "KvPageRandNormal" << -1 << QStringList({ "numberTrials=" })
                                         << "round(randnormal(50,10,),2)" << 0;
        QTest::newRow("normal dp -2") << "KvPageRandNormal" << -1 << QStringList({ "dp=-2" })
                                      << "round(randnormal(50,10,50),-2)" << 0;
        QTest::newRow("normal dp 0") << "KvPageRandNormal" << -1 << QStringList({ "dp=0" })
                                     << "round(randnormal(50,10,50),0)" << 0;
        QTest::newRow("uniform") << "KvPageRandUniform" << -1 << none << "round(rand(50),2)" << 0;
        QTest::newRow("exponential") << "KvPageRandExponential" << -1 << none << "round(randexponential(0.5,50),2)" << 0;
        QTest::newRow("log normal") << "KvPageRandLogNormal" << -1 << none << "round(randlognormal(1,0.5,50),2)" << 0;
        QTest::newRow("chi squared") << "KvPageRandChiSquared" << 3 << none << "round(randchisquared(2,50),2)" << 3;
        // The first argument is the y column and getColumn() is the x column. With no proposal
        // these are B (1) and A (0); with C proposed, as in the next row, they are 3 and 2.
        QTest::newRow("bivariate") << "KvPageRandBivariate" << -1 << none << "bidatagen(1,0,10,1,1,0.1,0,0.9,30)" << 0;
        QTest::newRow("bivariate D") << "KvPageRandBivariate" << 2 << none << "bidatagen(3,0,10,1,1,0.1,0,0.9,30)" << 2;
        // The regression argument is the number stored with the item, not its place in the list:
        // the power item writes 2, although regressionStart finds it at index 4.
        QTest::newRow("bivariate power by data")
            << "KvPageRandBivariate" << -1 << QStringList({ "regression=y = a.x^b         (Power)" })
            << "bidatagen(1,0,10,1,1,0.1,2,0.9,30)" << 0;
        // Clearing c leaves its place empty between b and the regression type. Choosing Q for y
        // changes only the first argument, 'Q' - 'A' = 16; x stays at A, so the target column is
        // still 0.
        QTest::newRow("bivariate c kept, blanks")
            << "KvPageRandBivariate" << -1 << QStringList({ "c=", "r= 0.5", "columnReferencey=Q" })
            << "bidatagen(16,0,10,1,1,,0, 0.5,30)" << 0;
        QTest::newRow("time series") << "KvPageRandTimeSeries" << -1 << none
                                     << "tsdgen(4,10,0.1,0.1,0,0.5,0.5," + zeros + ",30)" << 0;
        // Noise comes before volatility in the formula. The different slider values 0 and 5 give
        // "0" and "0.05" and so prove the order, which the equal defaults of 0.5 cannot.
        QTest::newRow("time series sliders low")
            << "KvPageRandTimeSeries" << 5 << QStringList({ "noise=0", "volatility=5" })
            << "tsdgen(4,10,0.1,0.1,0,0,0.05," + zeros + ",30)" << 5;
        // The cycle length "x" reaches the formula as typed: getFormulaString() only assembles
        // text. Whether the fields are acceptable is asked separately, through refusal().
        QTest::newRow("time series sliders high, median line")
            << "KvPageRandTimeSeries" << -1
            << QStringList({ "noise=99", "volatility=99", "regression=y = a + bx        (Median Line)", "cycleLength=x" })
            << "tsdgen(x,10,0.1,0.1,5,0.99,0.99," + zeros + ",30)" << 0;
    }

    void formulas()
    {
        // One body serves all the page classes: the helper makes the page from its class name. A
        // failed QVERIFY leaves the function at once, so the page pointer is not used if the page
        // could not be made.
        QFETCH(QString, page);
        QFETCH(int, proposed);
        QFETCH(QStringList, edits);
        QFETCH(QString, formula);
        QFETCH(int, column);
        auto p = TbnTest::makeGeneratorPage(page, proposed);
        QVERIFY(p);
        QVERIFY(TbnTest::editGeneratorPage(p.get(), edits));
        QCOMPARE(p->getFormulaString(), formula);
        QCOMPARE(p->getColumn(), column);
        // Every page keeps the page base's object name; its window title is its class.
        QCOMPARE(p->objectName(), QString("TbnDataGenWizard"));
        // The class name appears as the window title here because the object name is the same for
        // these pages and cannot tell them apart.
        QCOMPARE(p->windowTitle(), page);
        QVERIFY(!p->isHeadingPage());
    }

    // Fields at the ends of what their page can make, and fields the chosen equation
    // does not use whatever they hold: the page takes them.
    void fieldsThePageCanMake_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("edits");
        // Equal limits are a valid range that holds one integer, so the comparison of low with
        // high must allow equality.
        QTest::newRow("integers, equal limits") << "KvPageRandBetween" << QStringList({ "low=5", "high=5" });
        QTest::newRow("integers, negative limits") << "KvPageRandBetween" << QStringList({ "low=-9", "high=-2" });
        QTest::newRow("bernoulli p 0") << "KvPageRandBernoulli" << QStringList({ "probability=0" });
        QTest::newRow("bernoulli p 1") << "KvPageRandBernoulli" << QStringList({ "probability=1" });
        QTest::newRow("binomial 1 attempt, p 0") << "KvPageRandBinomial" << QStringList({ "attempts=1", "probability=0" });
        QTest::newRow("binomial p 1") << "KvPageRandBinomial" << QStringList({ "probability=1" });
        // Drawing all 10 of 10 items, all of them successes, is the upper end: neither the number
        // drawn nor the successes may exceed the population, but both may equal it.
        QTest::newRow("hypergeometric, all drawn") << "KvPageRandHyperGeometric"
                                                   << QStringList({ "population=10", "success=10", "drawn=10" });
        QTest::newRow("hypergeometric, no items") << "KvPageRandHyperGeometric"
                                                  << QStringList({ "population=0", "success=0", "drawn=0" });
        QTest::newRow("geometric p 1") << "KvPageRandGeometric" << QStringList({ "probability=1" });
        // Success is rare here: 4 successes at a probability of 0.01 take about 4 / 0.01 = 400
        // attempts on average for a single value.
        QTest::newRow("negative binomial 4, p 0.01") << "KvPageRandNegBinomial" << QStringList({ "successes=4", "probability=0.01" });
        QTest::newRow("negative binomial 100, p 1") << "KvPageRandNegBinomial" << QStringList({ "successes=100", "probability=1" });
        QTest::newRow("poisson mean 0") << "KvPageRandPoisson" << QStringList({ "successes=0" });
        QTest::newRow("poisson mean 2.5") << "KvPageRandPoisson" << QStringList({ "successes=2.5" });
        QTest::newRow("normal sd 0, mean -3.5") << "KvPageRandNormal" << QStringList({ "mean=-3.5", "standardDeviation=0" });
        QTest::newRow("exponential rate 0.001") << "KvPageRandExponential" << QStringList({ "rate=0.001" });
        QTest::newRow("log normal, mean -1") << "KvPageRandLogNormal" << QStringList({ "mean=-1", "standardDeviation=0.1" });
        QTest::newRow("chi squared df 1") << "KvPageRandChiSquared" << QStringList({ "degrees=1" });
        QTest::newRow("uniform, 1 value") << "KvPageRandUniform" << QStringList({ "numberTrials=1" });
        QTest::newRow("uniform, 10000 values") << "KvPageRandUniform" << QStringList({ "numberTrials=10000" });
        // The first two dice are taken away and the sixth is set, so the page must accept an
        // unused die ahead of a used one and not look at the first die alone.
        QTest::newRow("dice, the last die only") << "KvPageRandDice" << QStringList({ "die_1=None", "die_2=None", "die_6=20" });
        const QString quadratic = QStringLiteral("regression=y = a + bx + cx^2 (Quadratic)");
        // The line is y = a + bx, so c plays no part and even "abc" is accepted. A check of c has
        // to depend on the chosen equation.
        QTest::newRow("line, a 0, c not used") << "KvPageRandBivariate" << QStringList({ "a=0", "b=2", "c=abc" });
        QTest::newRow("line, c 0 not used") << "KvPageRandBivariate" << QStringList({ "b=-1", "c=0" });
        // With b at 0 the quadratic still varies with x through c. The next row is the reverse, c
        // at 0 and b at 1, which leaves a line; one zero coefficient is therefore no reason to
        // refuse.
        QTest::newRow("quadratic, b 0") << "KvPageRandBivariate" << QStringList({ quadratic, "b=0", "c=0.5" });
        QTest::newRow("quadratic, c 0") << "KvPageRandBivariate" << QStringList({ quadratic, "b=1", "c=0" });
        // The range -5 to 5 contains x = 0, where b/x has no value. The page accepts the range all
        // the same, so its limits must not be narrowed for this equation.
        QTest::newRow("reciprocal through 0") << "KvPageRandBivariate"
                                              << QStringList({ "regression=y = a + b/x       (Reciprocal)", "a=0", "low=-5", "high=5" });
        // ln(x) exists only above 0, yet a range that starts below is accepted, since part of it,
        // up to 5, can still be used.
        QTest::newRow("logarithm from -5") << "KvPageRandBivariate"
                                           << QStringList({ "regression=y = a + b.ln(x)   (Logarithmic)", "a=0", "low=-5", "high=5" });
        QTest::newRow("power, b negative") << "KvPageRandBivariate"
                                           << QStringList({ "regression=y = a.x^b         (Power)", "b=-1" });
        QTest::newRow("r 1, one point") << "KvPageRandBivariate" << QStringList({ "r=1", "numTrials=1" });
        QTest::newRow("series, a 0") << "KvPageRandTimeSeries" << QStringList({ "a=0", "b=1", "c=abc" });
        QTest::newRow("series, cycle 1") << "KvPageRandTimeSeries" << QStringList({ "cycleLength=1" });
        QTest::newRow("series, cycle 10000") << "KvPageRandTimeSeries" << QStringList({ "cycleLength=10000" });
        QTest::newRow("series, quadratic, b 0") << "KvPageRandTimeSeries" << QStringList({ quadratic, "b=0", "c=0.1" });
    }

    void fieldsThePageCanMake()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, edits);
        auto p = TbnTest::makeGeneratorPage(page, -1);
        QVERIFY(p);
        QVERIFY(TbnTest::editGeneratorPage(p.get(), edits));
        // refusal() gives an empty text when the fields are accepted. Comparing the text itself
        // makes a failed row print the reason the page gave.
        QCOMPARE(p->refusal(), QString());
    }

    void startModes_data()
    {
        // Modes 0 to 3 each have their own start page. A number outside that range, here 7 and -1,
        // falls back to the normal distribution and must not leave the dialog without a page.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("distribution") << 0 << "KvPageRandNormal" << "     Normal";
        QTest::newRow("bivariate") << 1 << "KvPageRandBivariate" << "Bivariate Data";
        QTest::newRow("time series") << 2 << "KvPageRandTimeSeries" << "Time Series Data";
        QTest::newRow("dice") << 3 << "KvPageRandDice" << "Dice";
        QTest::newRow("unknown") << 7 << "KvPageRandNormal" << "     Normal";
        QTest::newRow("negative") << -1 << "KvPageRandNormal" << "     Normal";
    }

    void startModes()
    {
        // The page shown and the selected list row are checked separately, because the dialog
        // could open the right page and still mark another title. The five leading blanks belong
        // to the titles of the indented entries, so they are part of the comparison.
        QFETCH(int, mode);
        QFETCH(QString, page);
        QFETCH(QString, title);
        KvDataGeneratorDlg dialog(mode, -1, 0);
        QCOMPARE(QString(dialog.currentPage()->metaObject()->className()), page);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
        QCOMPARE(list->currentItem()->text(), title);
    }

    void pageList()
    {
        // The list is compared whole and in order, so a page that is added, removed or moved has
        // to be entered here too. "Discrete" and "Continuous" are rows of their own, above the
        // indented distributions.
        KvDataGeneratorDlg dialog(0, 3, 0);
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("tree"));
        QStringList titles;
        for (int r = 0; r < list->count(); ++r)
            titles << list->item(r)->text();
        QCOMPARE(titles, QStringList({ "Discrete", "     Equi-Likely Integers", "     Bernoulli",
                                       "     Binomial", "     Hypergeometric", "     Geometric",
                                       "     Negative Binomial", "     Poisson", "Continuous",
                                       "     Normal", "     Uniform", "     Exponential",
                                       "     Log Normal", "     Chi Squared", "Bivariate Data",
                                       "Time Series Data", "Dice" }));
        // Every random-data page proposes D.
        for (KvPropertiesPage *p : dialog.pages()) {
            // The dialog's pages come as the general page type. The cast picks out those that have
            // a target column and passes over the others.
            if (auto *g = qobject_cast<TbnDataGenWizard *>(p))
                QCOMPARE(g->getColumn(), 3);
        }
    }

    void forms()
    {
        KvPageRandHyperGeometric hyper(-1);
        QCOMPARE(text(&hyper, "label_6"), QString("Hypergeometric"));
        QCOMPARE(text(&hyper, "label_7"), QString("Discrete"));
        QCOMPARE(text(&hyper, "label"), QString("Total Number of Items (N)"));
        QCOMPARE(text(&hyper, "label_8"), QString("Number of Items Drawn per Trial (n)"));
        QVERIFY(text(&hyper, "label_5").endsWith("WITHOUT REPLACEMENT"));
        KvPageRandNegBinomial neg(-1);
        QVERIFY(text(&neg, "label_5").startsWith("Perform negative binomial tirals"));
        KvPageRandNormal normal(-1);
        QCOMPARE(text(&normal, "label_7"), QString("Continuous"));
        QCOMPARE(text(&normal, "label_8"), QString("Decimal Places"));
        KvPageRandChiSquared chi(-1);
        QCOMPARE(text(&chi, "label_5"), QString("Generate random variables which fit the Chi-Squared distribution"));
        KvPageRandBivariate bi(-1, 0);
        QCOMPARE(text(&bi, "label_9"), QString("Target r (absolute value)"));
        QCOMPARE(text(&bi, "label_7"), QString());
        KvPageRandTimeSeries ts(-1, 0);
        QVERIFY(text(&ts, "label_5").contains("(so the cycle is not \"perfect\")"));
        QCOMPARE(text(&ts, "label"), QString("Noise (Random Component)"));
    }

    // The decimals box stops at -2 and 8.
    void decimalLimits()
    {
        // QSpinBox pulls a value outside its range to the nearer end, so 12 becomes 8 and -9
        // becomes -2. Reading the formula after each change shows that it follows the box and not
        // the number asked for.
        KvPageRandUniform page(-1);
        QSpinBox *dp = page.findChild<QSpinBox *>("dp");
        QCOMPARE(dp->value(), 2);
        dp->setValue(12);
        QCOMPARE(page.getFormulaString(), QString("round(rand(50),8)"));
        dp->setValue(-9);
        QCOMPARE(page.getFormulaString(), QString("round(rand(50),-2)"));
    }

    // The sliders run 0..99: the fraction is never 1.
    void sliderEnds()
    {
        KvPageRandTimeSeries page(-1, 0);
        QSlider *noise = page.findChild<QSlider *>("noise");
        QCOMPARE(noise->minimum(), 0);
        QCOMPARE(noise->maximum(), 99);
        QCOMPARE(noise->value(), 50);
        // The slider cuts 100 back to 99, hence "0.99". sliderFraction() gives a hundredth of its
        // argument without trailing zeros: 50 gives "0.5" and 5 gives "0.05".
        noise->setValue(100);
        QCOMPARE(KvPageRandTimeSeries::sliderFraction(noise->value()), QString("0.99"));
        QCOMPARE(KvPageRandTimeSeries::sliderFraction(0), QString("0"));
        QCOMPARE(KvPageRandTimeSeries::sliderFraction(50), QString("0.5"));
        QCOMPARE(KvPageRandTimeSeries::sliderFraction(5), QString("0.05"));
    }

    void bivariateColumns_data()
    {
        // The y column is the one to the right of x. Y (24) is the last proposal that has a right
        // neighbour; Z (25) has none, so the page starts with A and B, as it does with no
        // proposal.
        QTest::addColumn<int>("proposed");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::newRow("none") << -1 << "A" << "B";
        QTest::newRow("C") << 2 << "C" << "D";
        QTest::newRow("Y") << 24 << "Y" << "Z";
        QTest::newRow("Z") << 25 << "A" << "B";
    }

    void bivariateColumns()
    {
        QFETCH(int, proposed);
        QFETCH(QString, x);
        QFETCH(QString, y);
        KvPageRandBivariate page(proposed, 0);
        QCOMPARE(page.findChild<QComboBox *>("columnReferencex")->currentText(), x);
        QCOMPARE(page.findChild<QComboBox *>("columnReferencey")->currentText(), y);
        // For the proposal C this expects the target 2 and a formula that begins "bidatagen(3,".
        // The comma at the end matters: without it, the 1 expected for B would also match a 16.
        QCOMPARE(page.getColumn(), x.at(0).unicode() - 'A');
        QVERIFY(page.getFormulaString().startsWith(
            "bidatagen(" + QString::number(y.at(0).unicode() - 'A') + ","));
    }

    // The start item follows the regression model by item data; c only for quadratic.
    void regressionStart_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("cEnabled");
        QTest::addColumn<QString>("type");
        // Both pages get the same seven rows. The page name at the front of each row name keeps
        // the names distinct, so a failure tells which page it came from.
        for (const char *p : { "KvPageRandBivariate", "KvPageRandTimeSeries" }) {
            const QString name = QLatin1String(p);
            QTest::newRow(qPrintable(name + " linear")) << name << 0 << 0 << false << "0";
            QTest::newRow(qPrintable(name + " quadratic")) << name << 1 << 1 << true << "1";
            // Model numbers and list places differ: model 2 is at index 4, model 4 at index 3 and
            // model 5 at index 6. Selecting by model number as an index would pick the wrong
            // equation.
            QTest::newRow(qPrintable(name + " power")) << name << 2 << 4 << false << "2";
            QTest::newRow(qPrintable(name + " logarithmic")) << name << 4 << 3 << false << "4";
            QTest::newRow(qPrintable(name + " median")) << name << 5 << 6 << false << "5";
            // A model that no item carries leaves the box with no selection, index -1. The formula
            // still needs a type then and gets 0, the number of the linear model; c stays
            // disabled.
            QTest::newRow(qPrintable(name + " unknown")) << name << 9 << -1 << false << "0";
            QTest::newRow(qPrintable(name + " negative")) << name << -1 << -1 << false << "0";
        }
    }

    void regressionStart()
    {
        QFETCH(QString, page);
        QFETCH(int, model);
        QFETCH(int, index);
        QFETCH(bool, cEnabled);
        QFETCH(QString, type);
        auto p = TbnTest::makeGeneratorPage(page, -1, model);
        QComboBox *regression = p->findChild<QComboBox *>("regression");
        QCOMPARE(regression->count(), 7);
        QCOMPARE(regression->currentIndex(), index);
        QCOMPARE(p->findChild<QLineEdit *>("c")->isEnabled(), cEnabled);
        // The type is the fifth argument of either formula.
        const QString f = p->getFormulaString();
        // Cutting after the first "(" and splitting at commas gives the arguments counted from 0.
        // This relies on the fields holding no comma, which is true of the defaults with "." as
        // the decimal point.
        const QStringList args = f.mid(f.indexOf('(') + 1).split(',');
        // For bidatagen the type is at index 6, after the y column, the range and the three
        // coefficients; for tsdgen it is at index 4.
        QCOMPARE(args.at(page == "KvPageRandBivariate" ? 6 : 4), type);
        // Choosing the quadratic item enables c, another disables it again.
        regression->setCurrentIndex(1);
        // In the quadratic row index 1 is already selected, so the line above changes nothing and
        // c must be enabled from the start. In the other rows the change itself has to enable it.
        QVERIFY(p->findChild<QLineEdit *>("c")->isEnabled());
        regression->setCurrentIndex(2);
        QVERIFY(!p->findChild<QLineEdit *>("c")->isEnabled());
        // Index 2 holds model 3, the one model from 0 to 5 that the rows do not start with.
        QCOMPARE(regression->itemData(2).toInt(), 3);
        QCOMPARE(regression->itemText(1), QString("y = a + bx + cx^2 (Quadratic)"));
    }

    // The data table fills the chosen column through the dialog: normal values rounded to
    // the chosen decimals in the first rows, bivariate x and y columns; one undo each.
    void generatedThroughTheTable()
    {
        // The table works on this page, so the page is declared first: locals are destroyed in
        // reverse order, and the page outlives the table.
        Page page;
        TbnDataTable table;
        table.setGraphic(&page);
        TbnTest::DialogResponder answers;
        // The handler answers both dialogs of this test. On the normal page it sets 10 values and
        // 1 decimal; on the bivariate page the inner cast gives null, so that dialog is accepted
        // with its defaults.
        answers.setExecHandler([](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            if (auto *normal = qobject_cast<KvPageRandNormal *>(dialog->currentPage())) {
                normal->findChild<QLineEdit *>("numberTrials")->setText("10");
                normal->findChild<QSpinBox *>("dp")->setValue(1);
            }
            return int(QDialog::Accepted);
        });
        // The selected cell lies in column 1, and that is the column where the generated values
        // are expected.
        table.selectRange(0, 1, 0, 1, 0, true);
        table.generatePDF();
        for (int r = 0; r < 10; ++r) {
            const QString t = table.cellText(r, 1);
            QVERIFY2(!t.isEmpty(), qPrintable(QString::number(r)));
            // A value without a point, such as "47", passes as it is. With a point the digits
            // after it are counted: "47.3" has length 4 and its point at 2, so 4 - 2 - 1 = 1.
            const int dot = t.indexOf('.');
            QVERIFY(dot < 0 || t.length() - dot - 1 <= 1);
        }
        // Row 10 is the first one past the 10 values, so the count from the form is met exactly
        // and not exceeded.
        QCOMPARE(table.cellText(10, 1), QString());
        // Ten cells were filled, yet the undo stack stands at group 1: the whole fill counts as
        // one step.
        QCOMPARE(page.undoStack()->currentGroup(), 1);

        table.clearSelection();
        table.selectRange(0, 3, 0, 3, 0, true);
        table.generateBivariate();
        // 30 is the page's default count, the last argument of its formula. Column 3 takes x and
        // column 4 takes y, although only column 3 was selected.
        for (int r = 0; r < 30; ++r) {
            QVERIFY(!table.cellText(r, 3).isEmpty());
            QVERIFY(!table.cellText(r, 4).isEmpty());
        }
        QCOMPARE(table.cellText(30, 3), QString());
        QVERIFY(page.col(3).userType() != TbnColumnFormula);
        // One undo has to empty x and y together and leave column 1 filled, which shows that the
        // two generator runs are separate steps. The grid is rebuilt before its cells are read
        // again.
        page.undo();
        table.rebuildGrid();
        QCOMPARE(table.cellText(0, 3), QString());
        QCOMPARE(table.cellText(0, 4), QString());
        QVERIFY(!table.cellText(0, 1).isEmpty());
    }
};

// The pages are widgets, so the generated main() has to create an application object before the
// tests run. The .moc file is included last because the class with Q_OBJECT is defined in this
// source file, and the generated code needs that definition above it.
QTEST_MAIN(TestGeneratorPages)
#include "tst_generatorpages.moc"
