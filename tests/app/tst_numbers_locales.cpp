// Numbers as the program writes them, in every locale: this executable runs once in each
// of C, de_DE, fr_FR, ar_EG, fa_IR and tr_TR (its name ends in _locales). Whatever digits and
// decimal mark the locale shows of its own, every number the program writes reads back
// here as the same number, and a document written in any of these locales (by this
// executable, started in that locale) reads the same numbers here.

#include "kvascalespage.h"
#include "kvdatageneratordlg.h"
#include "kventerformuladlg.h"
#include "kvoptionplane5.h"
#include "kvpagerandistributions.h"
#include "kvpen.h"
#include "kvutilities.h"
#include "tabulon3.h"
#include "tabuloncollection.h"
#include "tabulondata3.h"
#include "tabulongraphplane.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbngeneratorpages.h"
#include "tbnnumbertext.h"
#include "tbnpagegroupeddata.h"
#include "tbnrecordingpainter.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include "../graphs/tbnpointgraphpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

namespace {

constexpr int A = 0, B = 1, C = 2, D = 3;

// The locales this executable runs in, as LANG names them.
const QStringList everyLocale{ "C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ar_EG.UTF-8", "fa_IR", "tr_TR.UTF-8" };

// The environment variable that asks the run to write its document to the file named.
const char writeDocumentVariable[] = "TBN_WRITE_DOCUMENT_TO";

QChar point()
{
    return KvLocaleSeparators().decimalPoint;
}

// A decimal written with this locale's mark: "3.5" becomes "3,5" where the mark is ",".
QString here(const char *decimal)
{
    return QString::fromLatin1(decimal).replace(QLatin1Char('.'), point());
}

// Digits 0-9, a leading "-" and at most this locale's decimal mark: a text that reads back
// as its number in every locale.
bool plainNumberText(const QString &t)
{
    static const QRegularExpression plain(
        QStringLiteral("^-?[0-9]+(%1[0-9]+)?$").arg(QRegularExpression::escape(QString(point()))));
    return plain.match(t).hasMatch();
}

// A text that holds numbers among other words has no digit of another script, no minus
// sign but "-" and no group separator of the locale beyond ASCII (a "," or "." may stand
// between words).
bool plainNumbersIn(const QString &t)
{
    const QChar group = QLocale::system().groupSeparator();
    return std::none_of(t.begin(), t.end(), [group](QChar c) {
        return (c.isDigit() && c.unicode() > '9') || c == QChar(0x2212) || (c == group && c.unicode() >= 0x80);
    });
}


// A formula written with "," between arguments and "." as the decimal mark, in this
// locale's separators.
QString localFormula(const QString &formula)
{
    QString out = formula;
    out.replace(QLatin1Char(','), KvLocaleSeparators().listSeparator);
    return out.replace(QLatin1Char('.'), point());
}

// A number text written with the digits of a script, given its zero, and this locale's
// decimal mark for ".".
QString inScript(const QString &ascii, QChar zero)
{
    QString out;
    for (const QChar c : ascii) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += QChar(ushort(zero.unicode() + (c.unicode() - '0')));
        else if (c == QLatin1Char('.'))
            out += point();
        else
            out += c;
    }
    return out;
}

// The scripts a teacher may type digits in, by their zero.
const QChar asciiZero('0'), arabicIndicZero(0x0660), persianZero(0x06F0);
const std::pair<const char *, QChar> scripts[] = {
    { "0-9", asciiZero }, { "Arabic-Indic", arabicIndicZero }, { "Persian", persianZero } };

// A text put into a number field as a paste puts it, through the field's checks: a spin
// box's text replaced, a line edit's selection replaced.
void pasteInto(QWidget *field, const QString &text)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(field);
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        edit = spin->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->selectAll();
    edit->insert(text);
}

// Keys pressed in a widget, one for each character, as a keyboard of any script types.
void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The characters from..to of a text set on one line, left to right, in the font: each
// stands to the right of the one before it, as it was written (the marks that steer the
// direction, which take no room, left aside).
bool readsInOrder(const QString &shown, int from, int to, const QFont &font)
{
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    qreal last = -1e9;
    for (int i = from; i < to; ++i) {
        if (shown.at(i).category() == QChar::Other_Format)
            continue;
        const qreal x = line.cursorToX(i);
        if (x <= last)
            return false;
        last = x;
    }
    return true;
}

using Window = TbnTest::AnsweredWindow;

TabulonData3 &page(Window &window)
{
    return *window.current()->document();
}

// The Column Formula dialog, the Formula Column box not ticked (the cells get the values
// as text).
void enterFormula(Window &window, int column, const QString &formula)
{
    TbnTest::enterFormula(window, column, formula, false);
}

// The Normal generator, 50 trials into the column.
void generateNormal(Window &window, int column)
{
    window.answers.setExecHandler([](QDialog *d) {
        auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
        if (!dialog)
            return int(QDialog::Rejected);
        for (KvPropertiesPage *p : dialog->pages()) {
            if (auto *normal = qobject_cast<KvPageRandNormal *>(p)) {
                dialog->setCurrentPage(normal);
                normal->findChild<QLineEdit *>(QStringLiteral("numberTrials"))->setText(QStringLiteral("50"));
            }
        }
        return int(QDialog::Accepted);
    });
    window.table()->setCurrentCell(0, column);
    window.table()->generatePDF();
    window.answers.setExecHandler({});
}

void typeColumn(Window &window, int column, const QStringList &texts)
{
    for (int r = 0; r < texts.size(); ++r)
        TbnTest::typeInto(window.table(), r, column, texts.at(r));
}

QStringList cellTexts(TabulonColumn3 &c, int rows)
{
    QStringList out;
    for (int r = 0; r < rows; ++r)
        out << c.cellForRow(r).text;
    return out;
}

// The y scale set by hand to 0 .. 3.5 with steps of 0.5 and 0.25 in the texts given, over
// a scatter of A against B alone.
void setHandScale(TabulonData3 &d, const QString &max, const QString &minor, const QString &major)
{
    TbnPointPage::clearPage(d);
    TbnPointPage::setSeries(d, 0, TbnGraphType::scattergraph, A, B);
    TbnPointPage::fixAxes(d, 0, 1, 0, 3.5); // no x number reads 4 or more
    KvOptionAxis &y = d.options.plane.yAxis;
    y.Min = QStringLiteral("0");
    y.Max = max;
    y.AutoMajor = y.AutoMinor = false;
    y.Minor = minor;
    y.Major = major;
}

// The page's texts as drawn, a number whose mark the typesetter draws apart from its
// digits put together again.
QStringList drawnTexts(TabulonData3 &d)
{
    TabulonGraphPlane graph;
    TbnRecordingDevice device(QSize(600, 600));
    TbnRegionMap map;
    TbnPointPage::draw(graph, d, device, map);
    const QString mark(point());
    return device.texts().join(' ').replace(' ' + mark + ' ', mark).split(' ');
}

// The y scale's numbers are 0.5 .. 3.5 in this locale's mark, and none beyond.
void checkHandScale(const QStringList &texts)
{
    for (const char *shown : { "0.5", "1", "1.5", "2", "2.5", "3", "3.5" })
        QVERIFY2(texts.contains(here(shown)), qPrintable(here(shown) + " not in " + texts.join(' ')));
    for (const char *beyond : { "4", "4.5", "5" })
        QVERIFY2(!texts.contains(here(beyond)), qPrintable(texts.join(' ')));
}

// Every cell of the rows holds a number, written plainly, its text read as that number;
// the column is numeric and counts them all.
void checkNumericColumn(TabulonColumn3 &c, int rows)
{
    for (int r = 0; r < rows; ++r) {
        const TabulonCell cell = c.cellForRow(r);
        QVERIFY2(cell.value != Tbn_MISSING_VALUE, qPrintable(QString("row %1: %2").arg(r).arg(cell.text)));
        QCOMPARE(parseNumber(cell.text, true), cell.value);
    }
    QVERIFY(c.cellForRow(rows).text.isEmpty());
    c.invalidateStatistics();
    c.computeStatistics();
    QCOMPARE(c.count, rows);
    QCOMPARE(c.type(), TbnColumnData);
}

} // namespace

class TstNumbersLocales : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    void init() { TbnTest::clearSettings(); }

    // The program's name and the window's title carry the digit 3 in every locale.
    void programName()
    {
        Window one;
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tabulon 3"));
        const QString file = folder.filePath(QStringLiteral("named.tnd"));
        QVERIFY(one.w.saveFile(file));
        QVERIFY2(one.w.windowTitle().startsWith(QStringLiteral("Tabulon 3 - ")), qPrintable(one.w.windowTitle()));
    }

    // What each writer writes is plain text of the numbers worked out by hand.
    void writtenNumbers_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("formula B = A*2") << "formula" << QList<double>{ 2, 4, 6, 8, 10, 12 };
        QTest::newRow("fill from 0.5 and 1") << "fill" << QList<double>{ 0.5, 1, 1.5, 2, 2.5, 3 };
        // n, mean, median, minimum and maximum of 1 .. 6, among the column's statistics
        QTest::newRow("statistics of 1 .. 6") << "statistics" << QList<double>{ 6, 3.5, 1 };
        QTest::newRow("pen width 0.5pt") << "pen" << QList<double>{ 0.5 };
    }
    void writtenNumbers()
    {
        QFETCH(QString, writer);
        QFETCH(QList<double>, expected);
        Window one;
        TabulonData3 &d = page(one);
        typeColumn(one, A, { "1", "2", "3", "4", "5", "6" });
        QStringList texts;
        if (writer == QLatin1String("formula")) {
            enterFormula(one, B, QStringLiteral("A*2"));
            texts = cellTexts(d.columns[B], 6);
            checkNumericColumn(d.columns[B], 6);
        } else if (writer == QLatin1String("fill")) {
            typeColumn(one, C, { here("0.5"), "1" });
            one.table()->FillColumn(QTableWidgetSelectionRange(0, C, 5, C), QTableWidgetSelectionRange(0, C, 1, C));
            texts = cellTexts(d.columns[C], 6);
            checkNumericColumn(d.columns[C], 6);
        } else if (writer == QLatin1String("statistics")) {
            const QStringList all = d.columns[A].statisticValues(0);
            for (const QString &t : all)
                QVERIFY2(plainNumbersIn(t), qPrintable(t));
            for (double v : expected) {
                const bool found = std::any_of(all.begin(), all.end(),
                                               [v](const QString &t) { return parseNumber(t, true) == v; });
                QVERIFY2(found, qPrintable(QString::number(v) + " not in " + all.join(' ')));
            }
            return;
        } else if (writer == QLatin1String("pen")) {
            KvPen pen;
            pen.setWidthPoints(0.5);
            QCOMPARE(pen.widthText(), here("0.5") + QStringLiteral("pt"));
            KvPen read;
            read.setWidthText(pen.widthText());
            QCOMPARE(read.widthPoints(), 0.5);
            return;
        }
        QCOMPARE(texts.size(), expected.size());
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY2(plainNumberText(texts.at(i)), qPrintable(texts.at(i)));
            QCOMPARE(parseNumber(texts.at(i), true), expected.at(i));
        }
    }

    // The Normal generator's 50 values are numbers written plainly: the column stays numeric.
    void generatedNumbers()
    {
        Window one;
        generateNormal(one, C);
        TabulonColumn3 &c = page(one).columns[C];
        for (const QString &t : cellTexts(c, 50))
            QVERIFY2(plainNumberText(t), qPrintable(t));
        checkNumericColumn(c, 50);
    }

    // A scale set by hand reads alike with either decimal mark, or in the Arabic digits and
    // mark, whatever this locale's own mark: its numbers run 0.5 .. 3.5.
    void handScaleInEitherMark_data()
    {
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("minor");
        QTest::addColumn<QString>("major");
        QTest::newRow("point") << "3.5" << "0.25" << "0.5";
        QTest::newRow("comma") << "3,5" << "0,25" << "0,5";
        QTest::newRow("Arabic digits") << QString::fromUtf8("٣٫٥") << QString::fromUtf8("٠٫٢٥")
                                       << QString::fromUtf8("٠٫٥");
    }
    void handScaleInEitherMark()
    {
        QFETCH(QString, max);
        QFETCH(QString, minor);
        QFETCH(QString, major);
        Window one;
        TabulonData3 &d = page(one);
        TbnPointPage::setValues(d, A, { 1, 2, 3 });
        TbnPointPage::setValues(d, B, { 1, 2, 3 });
        setHandScale(d, max, minor, major);
        checkHandScale(drawnTexts(d));
    }

    // A document written in each locale opens here with its numbers: the formula's and the
    // generator-like inc's cells numeric, the hand scale 0.5 .. 3.5 in this locale's mark,
    // the series pen 0.5 points.
    void documentFromEachLocale_data()
    {
        QTest::addColumn<QString>("writer");
        for (const QString &locale : everyLocale)
            QTest::newRow(qPrintable(locale)) << locale;
    }
    void documentFromEachLocale()
    {
        QFETCH(QString, writer);
        const QString file = folder.filePath(QStringLiteral("from-%1.tnd").arg(writer));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), writer);
        env.insert(QStringLiteral("LANG"), writer);
        env.insert(QLatin1String(writeDocumentVariable), file);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("writeDocumentHere") });
        QVERIFY(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(QFileInfo::exists(file), qPrintable(output));

        Window one;
        one.w.openFile(file);
        QCoreApplication::processEvents();
        TabulonData3 &d = page(one);
        const QList<double> doubled{ 2, 4, 6, 8, 10, 12 };
        const QList<double> steps{ 0.5, 0.75, 1, 1.25, 1.5, 1.75 };
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(d.columns[B].cellForRow(r).value, doubled.at(r));
            QCOMPARE(d.columns[D].cellForRow(r).value, steps.at(r));
        }
        checkNumericColumn(d.columns[B], 6);
        checkNumericColumn(d.columns[C], 50);
        checkNumericColumn(d.columns[D], 6);
        QCOMPARE(d.options.dataSets[0].dsPen.widthPoints(), 0.5);
        KvPen read;
        read.setWidthText(d.options.dataSets[0].dsPen.widthText());
        QCOMPARE(read.widthPoints(), 0.5);
        checkHandScale(drawnTexts(d));
    }

    // A formula refused for another script's decimal mark or list sign says what to write
    // here: the locale's decimal mark for a point, comma or Arabic decimal separator
    // between digits, the list separator between arguments for the Arabic semicolon and
    // comma. The marks are those each locale writes, as a teacher there knows them.
    void formulaSignsOfOtherScripts_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("told");     // what the message says could not be read
        QTest::addColumn<QString>("written");  // what it says to write, in this locale
        const QString locale = qEnvironmentVariable("LANG");
        const QChar point = locale.startsWith(QLatin1String("C")) ? QLatin1Char('.')
            : locale.startsWith(QLatin1String("ar")) || locale.startsWith(QLatin1String("fa")) ? QChar(0x066B)
                                                                                              : QLatin1Char(',');
        const QChar list = locale.startsWith(QLatin1String("C")) ? QLatin1Char(',') : QLatin1Char(';');
        for (const QChar mark : { QChar('.'), QChar(','), QChar(0x066B) }) {
            if (mark == point)
                continue;
            const QString number = QStringLiteral("1") + mark + QStringLiteral("5");
            QTest::newRow(qPrintable(QStringLiteral("A*") + number))
                << QStringLiteral("A*") + number
                << QStringLiteral("the number %1 is written with the wrong decimal mark").arg(number)
                << QStringLiteral("Write it with \"") + point + QStringLiteral("\" as the decimal mark: 1") + point
                       + QStringLiteral("5");
        }
        for (const QChar sign : { QChar(0x061B), QChar(0x060C) }) {
            for (const QChar zero : { asciiZero, arabicIndicZero }) {
                const auto digit = [zero](int d) { return QChar(ushort(zero.unicode() + d)); };
                const auto formula = [&](QChar between) {
                    return QStringLiteral("inc(") + digit(1) + between + digit(2) + between + digit(5)
                        + QStringLiteral(")+A");
                };
                QTest::newRow(qPrintable(QStringLiteral("inc, sign %1, digits from %2").arg(sign).arg(zero)))
                    << formula(sign) << QStringLiteral("has no sign \"%1\"").arg(sign)
                    << QStringLiteral("Separate the arguments of a function with \"%1\": %2").arg(list).arg(formula(list));
            }
        }
    }
    void formulaSignsOfOtherScripts()
    {
        QFETCH(QString, formula);
        QFETCH(QString, told);
        QFETCH(QString, written);
        Window one;
        TabulonData3 &d = page(one);
        typeColumn(one, A, { "1", "2" });
        for (bool ticked : { false, true }) {
            TbnTest::enterFormula(one, C, formula, ticked);
            QCOMPARE(one.answers.messages().size(), ticked ? 2 : 1);
            const QString message = leftToRightWritten(one.answers.messages().constLast());
            QVERIFY2(message.contains(told), qPrintable(message));
            QVERIFY2(message.contains(written), qPrintable(message));
            QVERIFY(d.columns[C].cellForRow(0).text.isEmpty());
            QVERIFY(d.columns[C].userType() != TbnColumnFormula);
        }
    }

    // Formulas as a teacher writes them, in every locale: the comparison signs ≥ and ≤
    // give what ">" and "<" give (the last operand: a comparison does nothing), and the
    // names are read in any case, the Turkish dotted capital and dotless small i as I.
    // A = 1, 4, 2.5, 9, 0.5 and B = 2, 3, 5, 7, 11; each formula goes into C once.
    void formulasAsWritten_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QList<double>>("expected");
        const QList<double> two{ 2, 2, 2, 2, 2 }, b{ 2, 3, 5, 7, 11 }, inc{ 1, 2, 3, 4, 5 };
        QTest::newRow("A>2") << "A>2" << two;
        QTest::newRow("A≥2") << "A≥2" << two;
        QTest::newRow("A ≥ 2") << "A ≥ 2" << two;
        QTest::newRow("A≥B") << "A≥B" << b;
        QTest::newRow("A≤B") << "A≤B" << b;
        QTest::newRow("İNC(1,1,5)") << "İNC(1,1,5)" << inc;
        QTest::newRow("ıNC(1,1,5)") << "ıNC(1,1,5)" << inc;
        QTest::newRow("inc(1,1,5)") << "inc(1,1,5)" << inc;
    }
    void formulasAsWritten()
    {
        QFETCH(QString, formula);
        QFETCH(QList<double>, expected);
        Window one;
        TabulonData3 &d = page(one);
        typeColumn(one, A, { "1", "4", here("2.5"), "9", here("0.5") });
        typeColumn(one, B, { "2", "3", "5", "7", "11" });
        enterFormula(one, C, localFormula(formula));
        QVERIFY2(one.answers.messages().isEmpty(), qPrintable(one.answers.messages().join('\n')));
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(d.columns[C].cellForRow(r).value, expected.at(r));
        QVERIFY(d.columns[C].cellForRow(expected.size()).text.isEmpty());
    }

    // Each generator page builds the same formula from fields typed in the digits of any
    // script as from fields typed in 0-9: the numbers in it are written 0-9 with this
    // locale's decimal mark, so the formula reads alike everywhere.
    void generatorFormulasFromAnyDigits_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("fields");  // typed as "field=number"
        QTest::addColumn<QChar>("zero");
        QTest::addColumn<QString>("formula");      // in "," and "."
        const QString zeros(38, QLatin1Char('0'));
        struct Row { const char *name; const char *page; QStringList fields; QString formula; };
        const Row rows[] = {
            { "between", "KvPageRandBetween", { "low=2", "high=9", "numberTrials=40" }, "randbetween(2,9,40)" },
            { "bernoulli", "KvPageRandBernoulli", { "probability=0.25", "numberTrials=12" }, "randbernoulli(0.25,12)" },
            { "binomial", "KvPageRandBinomial", { "attempts=8", "probability=0.75", "numberTrials=15" },
              "randbinomial(8,0.75,15)" },
            { "hypergeometric", "KvPageRandHyperGeometric",
              { "population=20", "success=7", "drawn=4", "numberTrials=30" }, "randhypergeometric(4,20,7,30)" },
            { "geometric", "KvPageRandGeometric", { "probability=0.2", "numberTrials=16" }, "randgeometric(0.2,16)" },
            { "negative binomial", "KvPageRandNegBinomial", { "successes=5", "probability=0.4", "numberTrials=18" },
              "randnegbinomial(5,0.4,18)" },
            { "poisson", "KvPageRandPoisson", { "successes=3.5", "numberTrials=60" }, "randpoisson(3.5,60)" },
            { "normal", "KvPageRandNormal", { "mean=50", "standardDeviation=10", "numberTrials=20", "dp=1" },
              "round(randnormal(50,10,20),1)" },
            { "uniform", "KvPageRandUniform", { "numberTrials=70", "dp=3" }, "round(rand(70),3)" },
            { "exponential", "KvPageRandExponential", { "rate=0.25", "numberTrials=10", "dp=0" },
              "round(randexponential(0.25,10),0)" },
            { "log normal", "KvPageRandLogNormal", { "mean=1.5", "standardDeviation=0.5", "numberTrials=25", "dp=2" },
              "round(randlognormal(1.5,0.5,25),2)" },
            { "chi squared", "KvPageRandChiSquared", { "degrees=4", "numberTrials=35", "dp=1" },
              "round(randchisquared(4,35),1)" },
            // c stays at its 0.1 (a line has none); y goes into B.
            { "bivariate", "KvPageRandBivariate", { "low=0", "high=20", "a=3", "b=2.5", "r=0.8", "numTrials=30" },
              "bidatagen(1,0,20,3,2.5,0.1,0,0.8,30)" },
            // c stays at its 0.1; the sliders at their middle, 0.5.
            { "time series", "KvPageRandTimeSeries", { "cycleLength=6", "a=12", "b=0.5", "numTrials=24" },
              "tsdgen(6,12,0.5,0.1,0,0.5,0.5," + zeros + ",24)" },
            { "dice", "KvPageRandDice", { "numberTrials=25" }, "diceroll(6,6,0,0,0,0,25)" },
        };
        for (const Row &row : rows)
            for (const auto &script : scripts)
                QTest::newRow(qPrintable(QString("%1, %2").arg(row.name, script.first)))
                    << row.page << row.fields << script.second << row.formula;
    }
    void generatorFormulasFromAnyDigits()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, fields);
        QFETCH(QChar, zero);
        QFETCH(QString, formula);
        auto p = TbnTest::makeGeneratorPage(page, 0);
        QVERIFY(p);
        for (const QString &field : fields) {
            const QString name = field.section('=', 0, 0);
            QWidget *box = p->findChild<QSpinBox *>(name);
            if (!box)
                box = p->findChild<QLineEdit *>(name);
            QVERIFY2(box, qPrintable(name));
            pasteInto(box, inScript(field.section('=', 1), zero));
        }
        QVERIFY2(p->refusal().isEmpty(), qPrintable(p->refusal()));
        QCOMPARE(p->getFormulaString(), localFormula(formula));
    }

    // The Bivariate Data page with fields typed in Arabic-Indic digits (and b with a point
    // where the point reads as the decimal mark) generates its 30 points, x between the low
    // 0 and the high 20, and says nothing.
    void bivariateFromArabicIndicDigits()
    {
        Window one;
        one.answers.setExecHandler([](QDialog *d) {
            auto *dialog = qobject_cast<KvDataGeneratorDlg *>(d);
            if (!dialog)
                return int(QDialog::Rejected);
            for (KvPropertiesPage *p : dialog->pages()) {
                if (qobject_cast<KvPageRandBivariate *>(p)) {
                    dialog->setCurrentPage(p);
                    pasteInto(p->findChild<QLineEdit *>("high"), inScript("20", arabicIndicZero));
                    pasteInto(p->findChild<QLineEdit *>("a"), inScript("3", arabicIndicZero));
                    // "2.5" as typed wherever the point reads as this locale's mark.
                    const bool pointReads = latinNumberText(QString(point())) == QLatin1String(".");
                    pasteInto(p->findChild<QLineEdit *>("b"), pointReads ? QStringLiteral("2.5") : here("2.5"));
                }
            }
            return int(QDialog::Accepted);
        });
        one.table()->setCurrentCell(0, A);
        one.table()->generateBivariate();
        one.answers.setExecHandler({});
        QVERIFY2(one.answers.messages().isEmpty(), qPrintable(one.answers.messages().join('\n')));
        TabulonColumn3 &x = page(one).columns[A];
        for (int r = 0; r < 30; ++r) {
            const double v = x.cellForRow(r).value;
            QVERIFY2(v >= 0 && v <= 20, qPrintable(QString("row %1: %2").arg(r).arg(x.cellForRow(r).text)));
        }
        QVERIFY(x.cellForRow(30).text.isEmpty());
        checkNumericColumn(page(one).columns[B], 30);
    }

    // Every number field that checks its text as it is typed takes the digits of every
    // script: the Scales page's "mm = 1 x unit" and "mm = 1 y unit" boxes, the start of the
    // groups, the decimal places of a generator page.
    void numberFieldsTakeEveryScript_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // in 0-9 and "."
        QTest::addColumn<double>("value");
        for (const auto &script : scripts) {
            const QChar zero = script.second;
            for (const char *field : { "xScale", "yScale", "start" }) {
                QTest::newRow(qPrintable(QString("%1 40, %2").arg(field, script.first)))
                    << field << inScript("40", zero) << 40.0;
                QTest::newRow(qPrintable(QString("%1 12.5, %2").arg(field, script.first)))
                    << field << inScript("12.5", zero) << 12.5;
            }
            QTest::newRow(qPrintable(QString("dp 3, %1").arg(script.first))) << "dp" << inScript("3", zero) << 3.0;
        }
    }
    void numberFieldsTakeEveryScript()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, value);
        if (field == QLatin1String("start")) {
            KvOptionTabulon3 options;
            options.Histogram_AutoStartGroups = false;
            options.Histogram_StartGroups = 5;
            TbnPageHistogram histogram(&options);
            histogram.updateWidgets();
            auto *start = histogram.findChild<QLineEdit *>(field);
            pasteInto(start, typed);
            QCOMPARE(start->text(), typed);
            histogram.update();
            QCOMPARE(options.Histogram_StartGroups, value);
        } else if (field == QLatin1String("dp")) {
            KvPageRandNormal normal(0);
            auto *dp = normal.findChild<QSpinBox *>(field);
            pasteInto(dp, typed);
            QCOMPARE(dp->value(), int(value));
            QCOMPARE(normal.getFormulaString(), localFormula("round(randnormal(50,10,50),3)"));
        } else {
            KvOptionPlane5 plane;
            plane.setDefaults(0, QStringLiteral("Tbn"));
            plane.ScaleRestriction = 2; // fixed scales: the boxes are open
            plane.xScaleMeasurement = plane.yScaleMeasurement = 5000;
            KvAScalesPage scales(&plane);
            scales.updateWidgets();
            auto *box = scales.findChild<QLineEdit *>(field);
            QVERIFY(box->isEnabled());
            pasteInto(box, typed);
            QCOMPARE(box->text(), typed);
            scales.update();
            const double hundredths = field == QLatin1String("xScale") ? plane.xScaleMeasurement : plane.yScaleMeasurement;
            QCOMPARE(hundredths, value * 100);
        }
    }

    // A formula reads left to right in the order written wherever it is shown, whatever
    // digits it holds, and is kept as written, byte for byte: in the Column Formula field
    // as the column's formula and as a teacher types it there, and in the message that
    // quotes a formula it cannot read.
    void formulaShownAsWritten_data()
    {
        QTest::addColumn<QString>("formula"); // in "," between arguments
        QTest::newRow("Arabic-Indic digits") << "ROUND(RANDNORMAL(٥٠,١٠,٢٠),١)";
        QTest::newRow("Persian digits") << "ROUND(RANDNORMAL(۵۰,۱۰,۲۰),۱)";
        QTest::newRow("digits 0-9") << "ROUND(RANDNORMAL(50,10,20),1)";
    }
    void formulaShownAsWritten()
    {
        QFETCH(QString, formula);
        formula = localFormula(formula);
        Window one;
        TbnTest::enterFormula(one, C, formula, true);
        TabulonData3 &d = page(one);
        QCOMPARE(d.columns[C].formula, formula);
        for (int r = 0; r < 20; ++r)
            QVERIFY(d.columns[C].cellForRow(r).value != Tbn_MISSING_VALUE);
        QVERIFY(d.columns[C].cellForRow(20).text.isEmpty());

        // The column's formula in the field; then typed there afresh, key by key.
        QString shown, typedShown, kept, typedKept;
        QFont font;
        one.answers.setExecHandler([&](QDialog *dialog) {
            auto *f = qobject_cast<KvEnterFormulaDlg *>(dialog);
            if (!f)
                return int(QDialog::Rejected);
            shown = f->formula()->text();
            kept = f->formulaText();
            font = f->formula()->font();
            f->formula()->clear();
            typeKeys(f->formula(), formula);
            typedShown = f->formula()->text();
            typedKept = f->formulaText();
            f->formulaColumn()->setChecked(true);
            return int(QDialog::Accepted);
        });
        one.table()->openFormulaDialog(0, C);
        one.answers.setExecHandler({});
        QCOMPARE(kept, formula);
        QVERIFY2(readsInOrder(shown, 0, shown.size(), font), qPrintable(shown));
        QCOMPARE(typedKept, formula);
        QVERIFY2(readsInOrder(typedShown, 0, typedShown.size(), font), qPrintable(typedShown));
        QCOMPARE(d.columns[C].formula, formula); // no mark of the field's in it

        // A formula that cannot be read is quoted in the message as written.
        const QString unread = formula + QStringLiteral("+FOO");
        enterFormula(one, D, unread);
        QCOMPARE(one.answers.messages().size(), 1);
        const QString message = one.answers.messages().constFirst();
        const QStringList paragraphs = message.split('\n');
        const auto quoting = std::find_if(paragraphs.begin(), paragraphs.end(),
                                          [&](const QString &p) { return p.contains(unread); });
        QVERIFY2(quoting != paragraphs.end(), qPrintable(message));
        const int at = quoting->indexOf(unread);
        QVERIFY2(readsInOrder(*quoting, at, at + unread.size(), QApplication::font()), qPrintable(*quoting));
    }
};

// What the run started by documentFromEachLocale does in the writer's locale, and nothing
// else: kept out of the tests above, which would otherwise run it (or pass it by) too.
class DocumentWriter : public QObject
{
    Q_OBJECT

private slots:
    void init() { TbnTest::clearSettings(); }

    // Run by documentFromEachLocale in the writer's locale: a page written as a teacher
    // there does (A typed, B = A*2 and D = inc(0.5, 0.25, 6) by the Column Formula dialog,
    // 50 normal values in C, a hand scale in the locale's mark, a 0.5 point pen), saved.
    void writeDocumentHere()
    {
        const QString file = qEnvironmentVariable(writeDocumentVariable);
        Window one;
        TabulonData3 &d = page(one);
        typeColumn(one, A, { "1", "2", "3", "4", "5", "6" });
        enterFormula(one, B, QStringLiteral("A*2"));
        generateNormal(one, C);
        const QString list(KvLocaleSeparators().listSeparator);
        enterFormula(one, D, QStringLiteral("inc(") + here("0.5") + list + here("0.25") + list + QStringLiteral("6)"));
        setHandScale(d, here("3.5"), here("0.25"), here("0.5"));
        d.options.dataSets[0].dsPen.setWidthPoints(0.5);
        checkNumericColumn(d.columns[D], 6);
        QVERIFY(one.w.saveFile(file));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet(writeDocumentVariable)) {
        DocumentWriter writer;
        return QTest::qExec(&writer, argc, argv);
    }
    TstNumbersLocales test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_numbers_locales.moc"
